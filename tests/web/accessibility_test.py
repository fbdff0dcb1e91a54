#!/usr/bin/python3
"""Each window's page (the converter's index.html, the instrument window's instrumentos.html) as
an assistive technology reads it: Chromium's accessibility tree (the DevTools protocol's
Accessibility.getFullAXTree), checked for

- the tab control: one tablist named "Páginas" of seven tabs named by their captions, each
  described as the window's tab control is on that page ("Página Presión, 2 de 7"), exactly
  one selected, the selection following a click on another tab;
- the fields: each a text box named by its caption from the page's table, and described as the
  window describes it ("Página Presión. Escriba el número con punto como separador decimal.");
  a result (the instrument window's) read-only, a field typed into not;
- the links to the other window's page, beside the window, named by its caption;
- the logo of the page in front: an image named "Logotipo de ZELMORA";
- a limit dialog: an alertdialog named by its caption and described by its message, with the
  page behind it out of reach while it is open; the About box: a dialog named by its caption.

    accessibility_test.py [--site DIR]
"""

import sys

from page_checks import Tree, check, run

# Fields and their captions, as the page tables name them; one to three per page; and whether
# each is a result, read-only.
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


class Window:
    """A window's page: its address, its pages in order and the one in front at start, fields
    (page, name, caption, read-only), a limit dialog (page, field, what is typed, the dialog,
    a text of its message, a field behind it by its caption), and the link to the other page
    by its name."""

    def __init__(self, address, pages, first, captions, limit, link):
        self.address = address
        self.pages = pages
        self.first = first
        self.captions = captions
        self.limit = limit
        self.link = link


WINDOWS = [
    Window("index.html", PAGES, "Presión",
           [(page, field, name, False) for page, field, name in CAPTIONS],
           ("Peseta/Euro", "Peseta", "20000000000", "formmaxpeseta", "10.000.000.000 Pesetas",
            "Importe en pesetas"),
           "Mudatron Instrumentos"),
    Window("instrumentos.html", ["Termopares", "Termorresistencias", "Lazo 4-20 mA"],
           "Termopares",
           [("Termopares", "TP_C", "Temperatura en grados Celsius", False),
            ("Termopares", "mV_K", "Lectura del termopar tipo K en milivoltios", False),
            ("Termorresistencias", "Pt100", "Resistencia de una Pt100 en ohmios", False),
            ("Termorresistencias", "clase_A", "Tolerancia de la clase A en grados Celsius",
             True),
            ("Lazo 4-20 mA", "mA", "Corriente en miliamperios", False),
            ("Lazo 4-20 mA", "NE43", "Banda NAMUR NE 43 de la corriente", True),
            ("Lazo 4-20 mA", "HART", "Deja 250 ohmios para HART", True)],
           ("Lazo 4-20 mA", "L_final", "1000000000", "formlimlazo",
            "Los valores del lazo deben estar entre -99.999.999 y 99.999.999",
            "Valor de ingeniería a 20 mA"),
           "Mudatron de Unidades ZELMORA."),
]


def body(page, arguments):
    for window in WINDOWS:
        window_checks(page, window)


def window_checks(page, window):
    page.open(window.address)
    page.cdp("Accessibility.enable", {})
    count = len(window.pages)

    tree = Tree(page)
    lists = tree.role("tablist")
    where = window.address
    check(len(lists) == 1, "%s: one tablist (found %d)" % (where, len(lists)))
    tabs = [node for node in tree.descendants(lists[0]) if Tree.value(node, "role") == "tab"] \
        if lists else []
    check(bool(lists) and Tree.value(lists[0], "name") == "Páginas",
          "%s: the tablist is named Páginas" % where)
    check([Tree.value(tab, "name") for tab in tabs] == window.pages,
          "%s: the tablist holds the %d page tabs in order, named by their captions"
          % (where, count))
    descriptions = [Tree.value(tab, "description") for tab in tabs]
    check(descriptions == ["Página %s, %d de %d" % (caption, number, count)
                           for number, caption in enumerate(window.pages, 1)],
          "%s: each tab is described by its page and place (%s)" % (where, descriptions))
    selected = [Tree.value(tab, "name") for tab in tabs if Tree.prop(tab, "selected")]
    check(selected == [window.first], "%s: only %s is selected at start (%s)"
          % (where, window.first, selected))
    first = window.pages.index(window.first)
    check(Tree.prop(tabs[first], "focused") is True if len(tabs) > first else False,
          "%s: the selected tab holds the focus at start" % where)
    links = [node for node in tree.nodes if Tree.value(node, "role") == "link"]
    check([Tree.value(link, "name") for link in links] == [window.link],
          "%s: one link, to the page of %s (%s)"
          % (where, window.link, [Tree.value(link, "name") for link in links]))

    for caption, field, name, read_only in window.captions:
        index = page.hook("pageIndex", caption)
        page.click_element("return document.getElementById(arguments[0]);",
                           "tab%d" % index)
        tree = Tree(page)
        boxes = tree.role("textbox")
        named = [box for box in boxes if Tree.value(box, "name") == name]
        check(len(named) == 1, "%s: %s is a text box named \"%s\"" % (where, field, name))
        if named:
            check(bool(Tree.prop(named[0], "readonly")) == read_only,
                  "%s: %s is %s" % (where, field, "read-only" if read_only else "typed into"))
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
    caption, field, text, dialog, message, behind = window.limit
    page.type_into(caption, field, text)
    check(page.hook("openDialog") == dialog, "%s: the limit opens its dialog %s" % (where, dialog))
    tree = Tree(page)
    alerts = tree.named("alertdialog", "Error")
    check(len(alerts) == 1, "%s: the limit dialog is an alertdialog named Error" % where)
    if alerts:
        check(message in (Tree.value(alerts[0], "description") or ""),
              "%s: the limit dialog is described by its message" % where)
        buttons = [node for node in tree.descendants(alerts[0])
                   if Tree.value(node, "role") == "button" and
                   Tree.value(node, "name") == "Aceptar"]
        check(len(buttons) == 1, "the limit dialog has its button Aceptar")
    check(not tree.named("textbox", behind),
          "%s: behind the open dialog the fields are out of reach" % where)
    page.close_dialogs()
    tree = Tree(page)
    check(len(tree.named("textbox", behind)) == 1,
          "%s: after the dialog the fields are back" % where)

    menu = page.hook("menu", "Acerca_de")
    page.click_element("return document.getElementById(arguments[0]);", menu["menu"])
    page.click_element("return document.getElementById(arguments[0]);", menu["command"])
    tree = Tree(page)
    about = tree.named("dialog", "Acerca de Mudatron de unidades de ingeniería")
    check(len(about) == 1, "the About box is a dialog named by its caption")
    page.close_dialogs()


if __name__ == "__main__":
    sys.exit(run(body))
