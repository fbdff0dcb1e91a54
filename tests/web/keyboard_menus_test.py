#!/usr/bin/python3
"""The menu bar for the keyboard and assistive technology, in headless Chromium:

- every menu opens on a click with no press before it (what a screen reader or voice control
  sends as a button's default action), taking the focus to its command; on Enter, Space, Down
  and Up on its focused item; on a mouse click and a tap, leaving the focus where it was;
- F10, and Alt pressed and released alone, go into the menu bar and out again; Tab stays out of
  it; the arrows, Home, End and a letter go from menu to menu and from command to command;
  Escape closes the menu, then leaves the menu bar, giving the focus back to the control that
  had it, quietly (a field keeps its caret);
- a command chosen from the keyboard runs, and the focus comes back after its dialog;
- the roles and states a screen reader reads: a menubar of four menuitems with menu popups,
  expanded as they open.

    keyboard_menus_test.py [--site DIR]
"""

import sys

from page_checks import Tree, check, run, set_layout

MENUS = [("Archivo", "Salir"), ("Calculadora", "CalculadoraW"),
         ("Productos", "Catalogo_de_Productos"), ("Ayuda", "Acerca_de")]


def by_id(name):
    return "return document.getElementById(%r);" % name


def state(page):
    """The focus and the menus that are open, both as the page shows them (the popup seen) and
    as it says (aria-expanded)."""
    return page.script("""
        const open = [], expanded = [];
        for (const button of document.querySelectorAll('.menubar [aria-haspopup]')) {
          const popup = document.getElementById(button.getAttribute('aria-controls'));
          if (popup && popup.getClientRects().length > 0) open.push(button.id);
          if (button.getAttribute('aria-expanded') === 'true') expanded.push(button.id);
        }
        return {focus: window.mudatronTest.focus(), open, expanded};""")


def expect(page, what, focus, opened):
    now = state(page)
    check(now["focus"] == focus and now["open"] == opened and now["expanded"] == opened,
          "%s: the focus on %s, open %s (%s)" % (what, focus, opened or "none", now))


def alt_alone(page, other_key=False):
    page.cdp("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Alt", "code": "AltLeft",
                                        "windowsVirtualKeyCode": 18, "modifiers": 1})
    if other_key:
        page.cdp("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "d", "code": "KeyD",
                                            "windowsVirtualKeyCode": 68, "modifiers": 1})
        page.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": "d", "code": "KeyD",
                                            "windowsVirtualKeyCode": 68, "modifiers": 1})
    page.cdp("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Alt", "code": "AltLeft",
                                        "windowsVirtualKeyCode": 18, "modifiers": 0})


def tap(page, name):
    left, top, width, height = page.rect(by_id(name))
    point = {"x": left + width / 2, "y": top + height / 2}
    page.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
    page.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def opening(page):
    for index, (menu, command) in enumerate(MENUS):
        page.open()
        page.script("document.getElementById(arguments[0]).click();", menu)
        expect(page, "a click() on %s" % menu, command, [menu])
        page.key("Escape")
        expect(page, "Escape in %s's menu" % menu, menu, [])
        page.key("Escape")
        expect(page, "Escape on %s" % menu, "SSTab1", [])

        for key, focus in (("Enter", command), ("Space", command), ("Down", command),
                           ("Up", command)):
            page.open()
            page.key("F10")
            for _ in range(index):
                page.key("Right")
            expect(page, "F10 and Right %d times" % index, menu, [])
            page.key(key)
            expect(page, "%s on %s" % (key, menu), focus, [menu])

        page.open()
        page.click_element(by_id(menu))
        expect(page, "a mouse click on %s" % menu, "SSTab1", [menu])
        page.click_element(by_id(menu))
        expect(page, "a second mouse click on %s" % menu, "SSTab1", [])


def arrows(page):
    page.open()
    page.key("F10")
    steps = [("Right", "Calculadora", []), ("Left", "Archivo", []), ("Left", "Ayuda", []),
             ("Right", "Archivo", []), ("End", "Ayuda", []), ("Home", "Archivo", []),
             ("Down", "Salir", ["Archivo"]), ("Right", "CalculadoraW", ["Calculadora"]),
             ("Left", "Salir", ["Archivo"]), ("Left", "Acerca_de", ["Ayuda"]),
             ("Down", "Acerca_de", ["Ayuda"]), ("Escape", "Ayuda", []),
             ("Escape", "SSTab1", [])]
    for key, focus, opened in steps:
        page.key(key)
        expect(page, "arrows: %s" % key, focus, opened)
    page.key("F10")
    for letter, focus in (("p", "Productos"), ("c", "Calculadora"), ("a", "Ayuda"),
                          ("a", "Archivo")):
        page.type_character(letter)
        expect(page, "the letter %s" % letter, focus, [])


def leaving(page):
    page.open()
    page.click_element(by_id("Bar"), right_inset=4)
    page.type_character("5")
    page.key("Left")
    before = (page.hook("text", "Bar"), page.hook("selection"))
    for way, keys in (("F10, Escape", ["F10", "Escape"]), ("F10 twice", ["F10", "F10"]),
                      ("F10, Tab", ["F10", "Tab"]), ("F10, Down, Escape, Escape",
                                                     ["F10", "Down", "Escape", "Escape"]),
                      ("F10, Down, Tab", ["F10", "Down", "Tab"])):
        for key in keys[:-1]:
            page.key(key)
        check(state(page)["focus"] != "Bar", "%s: the menu bar takes the focus" % way)
        page.key(keys[-1])
        after = (page.hook("text", "Bar"), page.hook("selection"))
        expect(page, way, "Bar", [])
        check(after == before, "%s: Bar keeps its text and caret %s (%s)" % (way, before, after))

    alt_alone(page)
    expect(page, "Alt alone", "Archivo", [])
    alt_alone(page)
    expect(page, "Alt alone again", "Bar", [])
    check((page.hook("text", "Bar"), page.hook("selection")) == before,
          "Alt and Alt: Bar keeps its text and caret")
    alt_alone(page, other_key=True)
    expect(page, "Alt with a letter", "Bar", [])

    # With a menu opened by the mouse, the focus stays in the field; Escape closes it.
    page.click_element(by_id("Productos"))
    expect(page, "a mouse click on Productos from a field", "Bar", ["Productos"])
    page.key("Escape")
    expect(page, "Escape", "Bar", [])
    page.click_element(by_id("Productos"))
    page.key("Down")
    expect(page, "Down in the menu a mouse opened", "Catalogo_de_Productos", ["Productos"])
    page.click_element(by_id("Bar"), right_inset=4)
    expect(page, "a click outside", "Bar", [])


def tab_order(page):
    page.open()
    seen = []
    for _ in range(2 * len(page.hook("tabCycle")) + 2):
        page.key("Tab")
        seen.append(page.hook("focus"))
    menus = {name for pair in MENUS for name in pair}
    check(not menus & set(seen), "Tab never reaches the menu bar (%s)" % sorted(set(seen)))
    check(seen[len(page.hook("tabCycle")) - 1] == "SSTab1",
          "Tab goes round the tab control and the fields alone")


def commands(page):
    page.open()
    page.key("F10")
    page.key("End")
    page.key("Enter")
    page.key("Enter")
    page.wait_idle()
    check(page.hook("openDialog") == "frmAbout", "F10, End, Enter, Enter opens the About box")
    check(state(page)["focus"] == "cmdOK", "with the focus on its button")
    page.key("Enter")
    page.wait_idle()
    check(page.hook("openDialog") is None, "Enter closes it")
    expect(page, "after the About box", "SSTab1", [])

    page.key("F10")
    page.key("Right")
    page.key("Space")
    page.key("Space")
    page.wait_idle()
    check(page.hook("openDialog") == "msgbox", "Space, Space on Calculadora runs its command")
    page.close_dialogs()

    # What a screen reader does: the default action of the menu, then of the command.
    page.script("document.getElementById('Ayuda').click();")
    page.script("document.getElementById('Acerca_de').click();")
    page.wait_idle()
    check(page.hook("openDialog") == "frmAbout", "click() on Ayuda and Acerca_de opens the About "
          "box")
    page.close_dialogs()


def touch(page):
    set_layout(page.driver, "phone")
    page.open()
    for menu, command in MENUS:
        tap(page, menu)
        expect(page, "a tap on %s" % menu, "SSTab1", [menu])
        tap(page, menu)
        expect(page, "a second tap on %s" % menu, "SSTab1", [])
    tap(page, "Ayuda")
    tap(page, "Acerca_de")
    page.wait_idle()
    check(page.hook("openDialog") == "frmAbout", "a tap on Ayuda and on Acerca_de opens the About "
          "box")
    page.close_dialogs()
    set_layout(page.driver, "desktop")


def roles(page):
    page.open()
    page.cdp("Accessibility.enable", {})
    tree = Tree(page)
    bars = tree.role("menubar")
    check(len(bars) == 1, "one menubar")
    if not bars:
        return
    items = [node for node in tree.descendants(bars[0]) if Tree.value(node, "role") == "menuitem"]
    names = [Tree.value(item, "name") for item in items]
    check(names == [menu for menu, _ in MENUS],
          "the menubar holds the four menus as menuitems (%s)" % names)
    check(all(Tree.prop(item, "hasPopup") == "menu" and Tree.prop(item, "expanded") is False
              for item in items), "each has a menu popup, collapsed")
    page.key("F10")
    page.key("Down")
    tree = Tree(page)
    archivo = tree.named("menuitem", "Archivo")
    check(archivo and Tree.prop(archivo[0], "expanded") is True, "Archivo open: expanded")
    menus = tree.named("menu", "Archivo")
    check(len(menus) == 1, "its menu, named Archivo, is shown")
    if menus:
        inside = [(Tree.value(node, "role"), Tree.value(node, "name"), Tree.prop(node, "focused"))
                  for node in tree.descendants(menus[0])
                  if Tree.value(node, "role") == "menuitem"]
        check(inside == [("menuitem", "Salir", True)],
              "holding the menuitem Salir, which has the focus (%s)" % inside)


def main(page, arguments):
    set_layout(page.driver, "desktop")
    opening(page)
    arrows(page)
    leaving(page)
    tab_order(page)
    commands(page)
    roles(page)
    touch(page)


if __name__ == "__main__":
    sys.exit(run(main))
