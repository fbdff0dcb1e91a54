#!/usr/bin/python3
"""An accessibility audit of the page with axe-core (the npm package, at the version of
tests/web/package.json, which scripts/install-deps puts in tests/web/node_modules): the WCAG
2.0, 2.1 and 2.2 rules of levels A and AA, on every page of each window (the converter's
index.html and the instrument window's instrumentos.html), with each menu open, with every
dialog open (the About box, the calculator's message box, every limit's dialog), and on the
page left when the window has closed; at a desktop's width, on a phone and at the browser's
zoom of 200 %. None may report a violation.

    axe_test.py [--site DIR] [--axe FILE]
"""

import os
import sys

from page_checks import LAYOUTS, check, run, set_layout
from mudatron_outcome import missing  # noqa: I100 (page_checks puts scripts/ on the path)

AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core",
                   "axe.min.js")
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
MENUS = ["Archivo", "Calculadora", "Productos", "Ayuda"]
# Each limit dialog: its page, the field typed into, what is typed, the dialog.
LIMITS = [
    ("Presión", "MPa", "100000", "formpremax"),
    ("Presión", "Bar", "-2", "formpremin"),
    ("Temperatura", "TºK", "-1", "Formtempmin"),
    ("Caudal y Volumen", "C_cm3s", "0.00005", "formcaudalmin"),
    ("Velocidad y longitud", "V_inmin", "-2", "formmaxvel"),
    ("Peso", "W_K", "10000000", "formmaxweight"),
    ("Peseta/Euro", "Peseta", "20000000000", "formmaxpeseta"),
]
# Each window's page: its address and its limit dialogs.
WINDOWS = [
    ("index.html", LIMITS),
    ("instrumentos.html", [("Lazo 4-20 mA", "L_final", "1000000000", "formlimlazo")]),
]


class Auditor:
    def __init__(self, page, source):
        self.page = page
        self.source = source

    def audit(self, where):
        page = self.page
        if not page.script("return Boolean(window.axe);"):
            page.script(self.source)
        page.driver.set_script_timeout(60)
        result = page.driver.execute_async_script("""
            const [tags, done] = arguments;
            axe.run(document, {runOnly: {type: 'tag', values: tags}, resultTypes: ['violations']})
              .then((r) => done({violations: r.violations.map((v) => ({
                  id: v.id, impact: v.impact, help: v.help,
                  nodes: v.nodes.map((n) => n.target.join(' ') + ': ' + n.failureSummary)})),
                passes: r.passes.length}),
                (e) => done({error: String(e)}));""", TAGS)
        if "error" in result:
            check(False, "%s: axe failed: %s" % (where, result["error"]))
            return
        found = result["violations"]
        check(not found, "%s: no violation%s" % (where, "".join(
            "\n    %s (%s): %s\n      %s" % (v["id"], v["impact"], v["help"],
                                            "\n      ".join(v["nodes"][:5])) for v in found)))


def by_id(name):
    return "return document.getElementById(%r);" % name


def show_page(page, caption):
    page.click_element(by_id("tab%d" % page.hook("pageIndex", caption)))
    page.wait_idle()


def layout(page, auditor, where, address, limits):
    page.open(address)
    where = "%s, %s" % (address, where)
    for index in range(page.script("return document.querySelectorAll('[role=tab]').length;")):
        page.click_element(by_id("tab%d" % index))
        page.wait_idle()
        auditor.audit("%s, the page %s" % (where, page.hook("page")))

    for menu in MENUS:
        page.script("document.getElementById(arguments[0]).click();", menu)
        auditor.audit("%s, the menu %s open" % (where, menu))
        page.key("Escape")
        page.key("Escape")

    for menu, command, name in (("Ayuda", "Acerca_de", "the About box"),
                                ("Calculadora", "CalculadoraW", "the calculator's message box")):
        page.script("document.getElementById(arguments[0]).click();", menu)
        page.script("document.getElementById(arguments[0]).click();", command)
        page.wait_idle()
        check(page.hook("openDialog") is not None, "%s: %s opens" % (where, name))
        auditor.audit("%s, %s" % (where, name))
        page.close_dialogs()

    for caption, field, text, dialog in limits:
        show_page(page, caption)
        page.click_element(by_id(field), right_inset=4)
        page.key("Ctrl+A")
        for character in text:
            if page.hook("openDialog"):
                break
            page.type_character(character)
        page.wait_idle()
        check(page.hook("openDialog") == dialog, "%s: %s opens" % (where, dialog))
        auditor.audit("%s, the dialog %s" % (where, dialog))
        page.close_dialogs()

    page.script("document.getElementById('Archivo').click();")
    page.script("document.getElementById('Salir').click();")
    check(page.hook("closed"), "%s: Salir closes the window" % where)
    auditor.audit("%s, the page after Salir" % where)


def options(parser):
    parser.add_argument("--axe", default=AXE, help="axe.min.js of the axe-core package")


def main(page, arguments):
    if not os.path.exists(arguments.axe):
        return missing("axe-core in %s (scripts/install-deps installs it)" % arguments.axe)
    with open(arguments.axe, encoding="utf-8") as source:
        auditor = Auditor(page, source.read())
    for name in LAYOUTS:
        set_layout(page.driver, name)
        for address, limits in WINDOWS:
            layout(page, auditor, name, address, limits)
    return None


if __name__ == "__main__":
    sys.exit(run(main, options))
