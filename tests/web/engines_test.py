#!/usr/bin/python3
"""The page for the keyboard, assistive technology and low vision in one engine (Chromium,
Firefox or WebKit, driven as scripts/web-scenario drives it): every menu opens on a click with
no press before it (a screen reader's default action) and on Enter from its focused item; a
focused field, page tab, menu item and dialog button draws a ring of 2 CSS pixels or more; and
axe-core's WCAG 2.x A and AA rules find nothing on any page, with the About box open and with
a limit dialog open. Chromium's own tests (web.keyboard_menus, web.focus_ring, web.zoom,
web.axe) go further with the DevTools protocol: pictures, zoom, the accessibility tree.

    engines_test.py --browser chromium|firefox|webkit [--site DIR]

Without the site, the browser or axe-core it says what is missing and exits 77 (skipped), or
fails under ./test (MUDATRON_REQUIRE_ALL=1). A browser or driver that fails on its own ends it
with "INFRASTRUCTURE: reason" (scripts/mudatron_outcome.py) when no check had failed before.
"""

import argparse
import os
import signal
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts"))
sys.path.insert(0, os.path.join(HERE, "..", "desktop"))

import mudatron_browsers  # noqa: E402
from mudatron_outcome import InfrastructureError, infrastructure, missing  # noqa: E402
from mudatron_web import (DEFAULT_SITE, StaticServer, browser_missing,  # noqa: E402
                          site_is_built, site_missing)

AXE = os.path.join(HERE, "node_modules", "axe-core", "axe.min.js")
TAGS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa"]
MENUS = ["Archivo", "Calculadora", "Productos", "Ayuda"]

problems = []


def check(condition, message):
    print(("ok " if condition else "FAIL ") + message, flush=True)
    if not condition:
        problems.append(message)


def settle(page):
    """Waits two frames, so that what a key or a click started has been drawn."""
    return run_async(page, "() => new Promise((done) => requestAnimationFrame(() => "
                           "requestAnimationFrame(() => done(true))))")


def run_async(page, function, *arguments):
    """Calls the page's FUNCTION (JavaScript source of a function that may return a promise)
    with ARGUMENTS and returns what it settles to."""
    if hasattr(page, "call_function"):  # Firefox over WebDriver BiDi
        return page.call_function(
            "(...a) => Promise.resolve((%s)(...a)).catch((e) => ({error: String(e)}))" % function,
            list(arguments), wait=True)
    page.driver.set_script_timeout(90)
    return page.driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const given = Array.prototype.slice.call(arguments, 0, -1);
        Promise.resolve((%s)(...given)).then(done, (e) => done({error: String(e)}));""" %
                                             function, *arguments)


def expanded(page, menu):
    return page.script("""
        const button = document.getElementById(arguments[0]);
        const popup = document.getElementById(button.getAttribute('aria-controls'));
        return [button.getAttribute('aria-expanded'), !popup.hidden];""", menu)


def close_menus(page):
    for _ in range(3):
        if page.script("return !document.querySelector('.menubar [aria-expanded=\"true\"]') && "
                       "!document.activeElement.closest('.menubar');"):
            return
        page.key("Escape")
        settle(page)


def check_menus(page):
    for menu in MENUS:
        page.open()
        page.script("document.getElementById(arguments[0]).click();", menu)
        settle(page)
        check(expanded(page, menu) == ["true", True], "%s opens on a click() with no press" % menu)
        check(page.script("return document.activeElement.getAttribute('role');") == "menuitem",
              "%s: the click with no pointer takes the focus into the menu" % menu)
        close_menus(page)
        check(expanded(page, menu) == ["false", False], "%s closes with Escape" % menu)
        page.script("document.getElementById(arguments[0]).focus();", menu)
        page.key("Enter")
        settle(page)
        check(expanded(page, menu) == ["true", True], "%s opens on Enter" % menu)
        close_menus(page)


def ring(page, script):
    """The outline drawn around the element that SCRIPT returns, once focused: width, style."""
    return page.script("""
        const node = (function () { %s })();
        const style = getComputedStyle(node);
        return [parseFloat(style.outlineWidth), style.outlineStyle,
                node === document.activeElement];""" % script)


def check_rings(page):
    page.open()
    page.click_element("return document.getElementById(arguments[0]);", "tab%d" % 1)
    settle(page)
    width, style, focused = ring(page, "return document.activeElement;")
    check(focused and page.hook("focus") == "SSTab1" and width >= 2 and style != "none",
          "a page tab focused by a click draws a ring of %s px (%s)" % (width, style))
    page.click_element("return document.getElementById(arguments[0]);", "mBar")
    settle(page)
    width, style, focused = ring(page, "return document.getElementById('mBar');")
    check(focused and width >= 2 and style != "none",
          "a field focused by a click draws a ring of %s px (%s)" % (width, style))
    page.script("document.getElementById('Archivo').focus();")
    settle(page)
    width, style, focused = ring(page, "return document.getElementById('Archivo');")
    check(focused and width >= 2 and style != "none",
          "a focused menu item draws a ring of %s px (%s)" % (width, style))
    close_menus(page)


def audit(page, source, where):
    if not page.script("return Boolean(window.axe);"):
        page.script(source)
    result = run_async(page, """(tags) => axe.run(document, {
            runOnly: {type: 'tag', values: tags}, resultTypes: ['violations']})
          .then((r) => ({violations: r.violations.map((v) => v.id + ': ' + v.help + ' ' +
              v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', '))}))""", TAGS)
    if "error" in result:
        check(False, "%s: axe failed: %s" % (where, result["error"]))
        return
    check(not result["violations"], "%s: no violation%s" % (
        where, "".join("\n    " + line for line in result["violations"])))


def check_audit(page, source):
    page.open()
    captions = page.script("return [...document.querySelectorAll('[role=tab]')]"
                           ".map((tab) => tab.textContent);")
    for index, caption in enumerate(captions):
        page.click_element("return document.getElementById(arguments[0]);", "tab%d" % index)
        settle(page)
        audit(page, source, "page %s" % caption)
    page.script("document.getElementById('Acerca_de').click();")
    settle(page)
    check(page.hook("openDialog") == "frmAbout", "the About box is open")
    width, style, focused = ring(page, "return document.getElementById('cmdOK');")
    check(focused and width >= 2 and style != "none",
          "the About box's focused button draws a ring of %s px (%s)" % (width, style))
    audit(page, source, "the About box")
    page.key("Escape")
    settle(page)
    check(page.hook("openDialog") is None, "Escape closes the About box")
    page.click_element("return document.getElementById(arguments[0]);",
                       "tab%d" % page.hook("pageIndex", "Presión"))
    page.click_element("return document.getElementById(arguments[0]);", "MPa")
    for character in "100000":
        page.type_character(character)
    settle(page)
    check(page.hook("openDialog") == "formpremax", "typing 100000 MPa opens formpremax")
    audit(page, source, "the limit dialog formpremax")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=["chromium", "firefox", "webkit"],
                        default="chromium")
    parser.add_argument("--site", default=DEFAULT_SITE)
    arguments = parser.parse_args()
    if not site_is_built(arguments.site):
        return missing(site_missing(arguments.site))
    lacking = mudatron_browsers.missing(arguments.browser)
    if lacking:
        return missing(browser_missing(arguments.browser, lacking))
    if not os.path.exists(AXE):
        return missing("axe-core in %s (scripts/install-deps installs it)" % AXE)
    with open(AXE, encoding="utf-8") as file:
        source = file.read()
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    server = StaticServer(arguments.site)
    try:
        with mudatron_browsers.browser(arguments.browser, server) as page:
            check_menus(page)
            check_rings(page)
            check_audit(page, source)
    except InfrastructureError as error:
        print("%d problem(s) before: %s" % (len(problems), error), flush=True)
        return 1 if problems else infrastructure(error)
    finally:
        server.stop()
    print("%d problem(s) in %s" % (len(problems), arguments.browser))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
