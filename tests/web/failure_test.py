#!/usr/bin/python3
"""The page's failure screen, in headless Chromium. Whatever stops the page, the window shows
within 5 seconds a message in Spanish, in an element with role="alert", that says what
happened and what the user can do, and the page throws nothing:

- a file that cannot be fetched or arrives damaged: the module (missing, not WebAssembly, cut
  short), its loader (missing, not JavaScript) and the page's view (missing): "No se ha podido
  cargar Mudatron", with a button that loads the page again;
- a browser that lacks what the page needs: WebAssembly (removed before the page loads),
  WebAssembly's exceptions as the module uses them (Chromium started without them), <dialog>
  (removed): "Este navegador no puede ejecutar Mudatron", what it lacks, and a newer browser;
- the model stopping on a fault (the test site's module fails on demand, at the beep of a value
  too large: std::abort, a WebAssembly trap): "Mudatron se ha detenido", after which the page
  takes no key, calls the model no more and throws nothing;
- a C++ exception that no handler of the model catches: the model reports it on the console as
  an error, and the page goes on converting.

Every load is the first of its address (a server of its own), with no service worker.

    failure_test.py [--site DIR] [--test-site DIR]

--site is the site for users (build/web/site), whose damaged copies are loaded and whose
module must have no fault hook; --test-site the site with the test surface (build/web/test-site).
"""

import os
import shutil
import sys
import tempfile
import time

from selenium.common.exceptions import WebDriverException

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))

from mudatron_outcome import SKIPPED, missing  # noqa: E402
from mudatron_web import (DEFAULT_SITE, SHIPPED_SITE, Page, StaticServer,  # noqa: E402
                          site_files, site_is_built, site_missing, start_chromium)
from page_checks import check, run  # noqa: E402

LIMIT = 5.0  # seconds from navigation to the message
LOAD = ["No se ha podido cargar Mudatron.", "vuelva a cargar la página"]
BROWSER = ["Este navegador no puede ejecutar Mudatron.", "versión reciente"]
STOPPED = ["Mudatron se ha detenido por un error interno.", "Vuelva a cargar la página"]

def path_of(site, name):
    """Where the site keeps the file of plain name NAME (its versioned name, when it has one)."""
    if os.path.exists(os.path.join(site, "files.json")):
        return site_files(site)[name]
    return os.path.join(site, name)


def remove(path):
    os.remove(path)


def not_webassembly(path):
    with open(path, "wb") as data:
        data.write(b"<html><body>Not found</body></html>\n")


def cut_short(path):
    with open(path, "rb") as data:
        whole = data.read()
    with open(path, "wb") as data:
        data.write(whole[:len(whole) // 2])


def not_javascript(path):
    with open(path, "w", encoding="utf-8") as data:
        data.write("<!doctype html><p>Página no encontrada</p>\n")


# A damaged site: what is done to which file, and what the message says.
DAMAGES = [
    ("the module missing", "mudatron.wasm", remove, LOAD),
    ("the module not WebAssembly", "mudatron.wasm", not_webassembly, LOAD),
    ("the module cut short", "mudatron.wasm", cut_short, LOAD),
    ("the loader missing", "mudatron.js", remove, LOAD + ["mudatron.js"]),
    ("the loader not JavaScript", "mudatron.js", not_javascript, LOAD + ["mudatron.js"]),
    ("the view missing", "view.js", remove, LOAD + ["view.js"]),
    # A module that the view imports: the view does not load.
    ("a module of the view missing", "menus.js", remove, LOAD + ["view.js"]),
    ("a module of the view not JavaScript", "dom.js", not_javascript, LOAD + ["view.js"]),
]

# A browser that lacks something: a script run before the page's own, and what the message
# says it lacks.
LACKS = [
    ("without WebAssembly", "delete window.WebAssembly;", BROWSER + ["WebAssembly"]),
    # A browser before JavaScript modules: its scripts know no noModule.
    ("without JavaScript modules", "delete HTMLScriptElement.prototype.noModule;",
     BROWSER + ["módulos"]),
    # A browser before <dialog>: the element is an unknown one, with no showModal.
    ("without <dialog>", "delete HTMLDialogElement.prototype.showModal; "
     "delete HTMLDialogElement.prototype.close; delete window.HTMLDialogElement;",
     BROWSER + ["dialog"]),
]


def console_entries(driver):
    return driver.get_log("browser")


def uncaught(entries):
    """What was thrown and not caught; a damaged script that does not parse is the file's
    fault, not the page's."""
    return [entry["message"] for entry in entries
            if "Uncaught" in entry["message"] and "SyntaxError" not in entry["message"]]


def wait_for_alert(driver, started, limit=LIMIT):
    """The text of the visible role="alert" element once it shows one, and when it did."""
    while True:
        text = driver.execute_script("""
            const node = document.querySelector('[role="alert"]');
            return node && node.getClientRects().length && node.textContent.trim() ?
                node.textContent : null;""")
        elapsed = time.monotonic() - started
        if text or elapsed > limit + 1:
            return text, elapsed
        time.sleep(0.05)


def expect_message(driver, where, started, phrases):
    text, elapsed = wait_for_alert(driver, started)
    check(text is not None and elapsed <= LIMIT,
          "%s: a message with role=alert within %.0f s (after %.1f s: %r)"
          % (where, LIMIT, elapsed, text))
    if text is None:
        return
    missing = [phrase for phrase in phrases if phrase not in text]
    check(not missing, "%s: the message says %s (it says %r)" % (where, missing or phrases, text))
    shown = driver.execute_script("""
        return [...document.querySelectorAll('#Form1 input, #Form1 [role="tab"]')]
          .filter((node) => node.getClientRects().length).length;""")
    check(shown == 0, "%s: no field or tab is left to use (%d shown)" % (where, shown))


def load(driver, server, where, phrases, before=None):
    """Loads the page afresh and expects the failure screen."""
    added = None
    if before:
        added = driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument",
                                       {"source": before})["identifier"]
    console_entries(driver)
    started = time.monotonic()
    driver.get(server.url(nosw="1"))
    expect_message(driver, where, started, phrases)
    thrown = uncaught(console_entries(driver))
    check(not thrown, "%s: nothing thrown (%s)" % (where, thrown[:3]))
    if added:
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument",
                               {"identifier": added})


def warm_up(driver, site):
    """A first load: Chromium's own start is no part of the page's time."""
    with StaticServer(site) as server:
        driver.get(server.url(nosw="1"))


def damaged_sites(driver, site):
    for where, name, damage, phrases in DAMAGES:
        with tempfile.TemporaryDirectory() as folder:
            copy = os.path.join(folder, "site")
            shutil.copytree(site, copy)
            damage(path_of(copy, name))
            with StaticServer(copy) as server:
                load(driver, server, where, phrases)


def lacking_browsers(driver, site):
    with StaticServer(site) as server:
        for where, script, phrases in LACKS:
            load(driver, server, where, phrases, before=script)
    # A Chromium whose WebAssembly lacks the exception opcodes that the module's compiler
    # emits (try, catch, delegate): browsers before 2021-2022 had none.
    old = start_chromium(flags=["--js-flags=--no-wasm-legacy-eh"])
    warm_up(old, site)
    try:
        with StaticServer(site) as server:
            load(old, server, "without WebAssembly's exceptions", BROWSER + ["excepciones"])
    finally:
        old.quit()


def too_large(page):
    """Types a value beyond the peseta field's limit: the model beeps and opens its dialog."""
    page.type_into("Peseta/Euro", "Peseta", "20000000000")


def no_fault_hook(driver, site):
    """The site's own module cannot be made to fail."""
    with StaticServer(site) as server:
        page = Page(driver, server)
        page.open()
        check(page.script("return typeof window.mudatronTest && "
                          "document.querySelector('[role=\"alert\"]') === null;"),
              "the site's page starts")
        try:
            armed = page.hook("injectFault", "abort")
        except WebDriverException:
            armed = None
        check(armed is None, "the site's own module has no fault hook (%r)" % armed)


def faults(driver, test_site):
    for kind in ("abort", "trap"):
        where = "the model stopping (%s)" % kind
        with StaticServer(test_site) as server:
            page = Page(driver, server)
            page.open()
            check(page.hook("injectFault", kind) is True, "%s: the fault armed" % where)
            console_entries(driver)
            started = time.monotonic()
            too_large(page)
            expect_message(driver, where, started, STOPPED)
            check(page.hook("stopped") is True, "%s: the page has stopped" % where)
            check(page.script("return document.querySelector('dialog[open]');") is None,
                  "%s: no dialog left open" % where)
            # Keys, a click and the menu key on the stopped page.
            page.key("Tab")
            page.type_character("5")
            page.key("F10")
            page.click_at(100, 100)
            time.sleep(0.3)
            thrown = uncaught(console_entries(driver))
            check(not thrown, "%s: nothing thrown, before or after (%s)" % (where, thrown[:3]))

    where = "an exception no handler catches"
    with StaticServer(test_site) as server:
        page = Page(driver, server)
        page.open()
        check(page.hook("injectFault", "throw") is True, "%s: the fault armed" % where)
        console_entries(driver)
        too_large(page)
        page.close_dialogs()
        entries = console_entries(driver)
        reported = [entry["message"] for entry in entries if entry["level"] == "SEVERE" and
                    "the handling ended on an exception: a fault injected by the test"
                    in entry["message"]]
        check(len(reported) == 1, "%s: reported once on the console as an error (%s)"
              % (where, [entry["message"] for entry in entries]))
        check(not uncaught(entries), "%s: nothing thrown into the page" % where)
        check(page.script("return document.querySelector('[role=\"alert\"]');") is None,
              "%s: the page goes on, with no failure screen" % where)
        page.type_into("Peseta/Euro", "Euro", "5")
        page.wait_idle()
        check(page.hook("text", "Peseta") == "831.93",
              "%s: 5 euros then show %s pesetas, not 831.93" % (where, page.hook("text", "Peseta")))


def body(driver, arguments):
    warm_up(driver, arguments.site)
    damaged_sites(driver, arguments.site)
    lacking_browsers(driver, arguments.site)
    no_fault_hook(driver, arguments.site)
    if site_is_built(arguments.test_site):
        faults(driver, arguments.test_site)
    elif missing(site_missing(arguments.test_site) + " (the model's faults not tried)") != SKIPPED:
        return 1


def options(parser):
    parser.add_argument("--test-site", default=DEFAULT_SITE)
    # The damaged copies and the browsers that lack something are of the site for users.
    parser.set_defaults(site=SHIPPED_SITE)


if __name__ == "__main__":
    sys.exit(run(body, options, serve=False))
