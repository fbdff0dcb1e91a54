#!/usr/bin/python3
"""The page as an assistive technology reads it: Chromium's accessibility tree (the DevTools
protocol's Accessibility.getFullAXTree), checked for

- the tab control: one tablist named "Páginas" of seven tabs named by their captions, each
  described as the window's tab control is on that page ("Página Presión, 2 de 7"), exactly
  one selected, the selection following a click on another tab;
- the fields: each a text box named by its caption from the page's table, and described as the
  window describes it ("Página Presión. Escriba el número con punto como separador decimal.");
- the logo of the page in front: an image named "Logotipo de ZELMORA";
- a limit dialog: an alertdialog named by its caption and described by its message, with the
  page behind it out of reach while it is open; the About box: a dialog named by its caption.

    accessibility_test.py [--site DIR]
"""

import sys

from page_checks import Tree, check, run

# Fields and their captions, as the page tables name them; one to three per page.
CAPTIONS = [
    ("Presión", "Bar", "Presión en bares"),
    ("Presión", "Pa", "Presión en pascales"),
    ("Presión", "FtH2O60", "Presión en pies de agua a 60 ºF"),
    ("Temperatura", "TºC", "Temperatura en grados Celsius"),
    ("Caudal y Volumen", "C_lith", "Caudal en litros por hora"),
    ("Caudal y Volumen", "C_GUh", "Caudal en galones estadounidenses por hora"),
    ("Velocidad y longitud", "V_msg", "Velocidad en metros por segundo"),
    ("Peso", "W_K", "Peso en kilogramos"),
    ("Unidades ingeniería", "Z_UMax", "Unidades de ingeniería, valor máximo (span)"),
    ("Peseta/Euro", "Euro", "Importe en euros"),
]
PAGES = ["Temperatura", "Presión", "Caudal y Volumen", "Velocidad y longitud", "Peso",
         "Unidades ingeniería", "Peseta/Euro"]


def body(page, arguments):
    page.open()
    page.cdp("Accessibility.enable", {})

    tree = Tree(page)
    lists = tree.role("tablist")
    check(len(lists) == 1, "one tablist (found %d)" % len(lists))
    tabs = [node for node in tree.descendants(lists[0]) if Tree.value(node, "role") == "tab"] \
        if lists else []
    check(bool(lists) and Tree.value(lists[0], "name") == "Páginas",
          "the tablist is named Páginas")
    check([Tree.value(tab, "name") for tab in tabs] == PAGES,
          "the tablist holds the seven page tabs in order, named by their captions")
    descriptions = [Tree.value(tab, "description") for tab in tabs]
    check(descriptions == ["Página %s, %d de 7" % (caption, number)
                           for number, caption in enumerate(PAGES, 1)],
          "each tab is described by its page and place (%s)" % descriptions)
    selected = [Tree.value(tab, "name") for tab in tabs if Tree.prop(tab, "selected")]
    check(selected == ["Presión"], "only Presión is selected at start (%s)" % selected)
    check(Tree.prop(tabs[1], "focused") is True if len(tabs) > 1 else False,
          "the selected tab holds the focus at start")

    for caption, field, name in CAPTIONS:
        index = page.hook("pageIndex", caption)
        page.click_element("return document.getElementById(arguments[0]);",
                           "tab%d" % index)
        tree = Tree(page)
        boxes = tree.role("textbox")
        named = [box for box in boxes if Tree.value(box, "name") == name]
        check(len(named) == 1, "%s is a text box named \"%s\"" % (field, name))
        if named:
            description = " ".join((Tree.value(named[0], "description") or "").split())
            expected = ("Página %s. Escriba el número con punto como separador decimal."
                        % caption)
            check(description == expected,
                  "%s is described as \"%s\" (%s)" % (field, expected, description))
        logos = [node for node in tree.nodes if Tree.value(node, "role") in ("image", "img")
                 and Tree.value(node, "name") == "Logotipo de ZELMORA"]
        check(len(logos) == 1, "the logo of %s is an image named Logotipo de ZELMORA (%d)"
              % (caption, len(logos)))
        selected = [Tree.value(tab, "name") for tab in tree.role("tab")
                    if Tree.prop(tab, "selected")]
        check(selected == [caption], "a click on %s selects that tab alone" % caption)
        unnamed = [box for box in boxes if not Tree.value(box, "name")]
        check(not unnamed, "every text box of %s has a name" % caption)

    # A limit dialog: the page behind is out of reach while it is open.
    page.type_into("Peseta/Euro", "Peseta", "20000000000")
    check(page.hook("openDialog") == "formmaxpeseta", "the peseta limit opens its dialog")
    tree = Tree(page)
    alerts = tree.named("alertdialog", "Error")
    check(len(alerts) == 1, "the limit dialog is an alertdialog named Error")
    if alerts:
        check("10.000.000.000 Pesetas" in (Tree.value(alerts[0], "description") or ""),
              "the limit dialog is described by its message")
        buttons = [node for node in tree.descendants(alerts[0])
                   if Tree.value(node, "role") == "button" and
                   Tree.value(node, "name") == "Aceptar"]
        check(len(buttons) == 1, "the limit dialog has its button Aceptar")
    check(not tree.named("textbox", "Importe en pesetas"),
          "behind the open dialog the fields are out of reach")
    page.close_dialogs()
    tree = Tree(page)
    check(len(tree.named("textbox", "Importe en pesetas")) == 1,
          "after the dialog the fields are back")

    menu = page.hook("menu", "Acerca_de")
    page.click_element("return document.getElementById(arguments[0]);", menu["menu"])
    page.click_element("return document.getElementById(arguments[0]);", menu["command"])
    tree = Tree(page)
    about = tree.named("dialog", "Acerca de Mudatron de unidades de ingeniería")
    check(len(about) == 1, "the About box is a dialog named by its caption")
    page.close_dialogs()


if __name__ == "__main__":
    sys.exit(run(body))
