#!/usr/bin/python3
"""Each window's page on a phone (the converter's index.html and the instrument window's
instrumentos.html): a 360 x 740 screen at a device scale factor of 3, with touch, in headless
Chromium. Checks

- every page: no sideways scrolling, the selected tab inside the screen, every field reachable
  (scrolled to) and wholly inside the screen's width, at least 44 px tall, with text of at
  least 16 px (below that a phone's browser zooms in on focus);
- dialogs (a limit's message, the About box) wholly inside the screen, their button tapped
  to close them;
- a tap in a field, then typing: the other fields convert;
- the link to the other window's page: inside the screen, at least 44 px tall;
- the page as an app: Chromium reports no installability errors (manifest, icons, service
  worker), and the manifest's shortcuts open each window's page;
- offline: after one visit the service worker holds the site in a cache named after this
  version and build (files.json names it), and has dropped the cache of an older version; with the server stopped each
  window's page reloads and converts.

    phone_test.py [--site DIR] --version VERSION
"""

import argparse
import json
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))

from mudatron_outcome import InfrastructureError, infrastructure, missing  # noqa: E402
from mudatron_web import (DEFAULT_SITE, Page, StaticServer, browser_missing,  # noqa: E402
                          chromium_missing, site_is_built, site_missing, start_chromium)

WIDTH, HEIGHT = 360, 740


class Window:
    """A window's page: its address and number of tabs; a field typed into (its page, name,
    what is typed) and one that shows the conversion (its name, how its text begins); a limit
    (page, field, what is typed, its dialog)."""

    def __init__(self, address, tabs, typed, converted, limit):
        self.address = address
        self.tabs = tabs
        self.typed_page, self.typed, self.text = typed
        self.converted, self.expected = converted
        self.limit = limit


CONVERTER = Window("index.html", 7, ("Temperatura", "TºC", "100"), ("TºF", "212"),
                   ("Peseta/Euro", "Peseta", "20000000000", "formmaxpeseta"))
INSTRUMENTS = Window("instrumentos.html", 3, ("Termopares", "TP_C", "100"), ("TP_F", "212"),
                     ("Lazo 4-20 mA", "L_final", "1000000000", "formlimlazo"))
WINDOWS = [CONVERTER, INSTRUMENTS]

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL " + message, flush=True)


def tap(page, selector_script, *arguments):
    where = page.rect(selector_script, *arguments)
    if where is None:
        return False
    left, top, width, height = where
    point = {"x": left + width / 2, "y": top + height / 2}
    page.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": [point]})
    page.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
    return True


def wait_for(page, script, timeout=10.0):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        answer = page.script(script)
        if answer:
            return answer
        time.sleep(0.05)
    return None


def type_and_convert(page, where, window):
    """Taps the typed field on its page, types, and checks the conversion."""
    where = "%s, %s" % (window.address, where)
    index = page.hook("pageIndex", window.typed_page)
    check(tap(page, "return document.getElementById('tab' + arguments[0]);", index),
          "%s: no tab for %s" % (where, window.typed_page))
    check(tap(page, "return document.getElementById(arguments[0]);", window.typed),
          "%s: no field %s" % (where, window.typed))
    check(page.hook("focus") == window.typed, "%s: the tap left the focus on %s, not %s"
          % (where, page.hook("focus"), window.typed))
    page.key("End")
    for _ in range(20):
        page.key("Backspace")
    for character in window.text:
        page.type_character(character)
    page.wait_idle()
    shown = page.hook("text", window.converted)
    check(shown is not None and shown.startswith(window.expected),
          "%s: %s after typing %s in %s shows %r, not %s"
          % (where, window.converted, window.text, window.typed, shown, window.expected))


def layout(page, window):
    pages = page.script("return [...document.querySelectorAll('.tab')].length;")
    check(pages == window.tabs, "%s: %d tabs, not %d" % (window.address, pages, window.tabs))
    link = page.script("""
        const r = document.querySelector('nav.windows a').getBoundingClientRect();
        return [r.left, r.right, r.height];""")
    check(link[0] >= 0 and link[1] <= WIDTH and link[2] >= 44,
          "%s: the link to the other window lies at %.1f..%.1f, %.1f px tall"
          % (window.address, *link))
    for index in range(pages):
        check(tap(page, "return document.getElementById('tab' + arguments[0]);", index),
              "tab %d cannot be tapped" % index)
        caption = page.hook("page")
        check(page.script("return document.getElementById('tab' + arguments[0])"
                          ".getAttribute('aria-selected');", index) == "true",
              "a tap on tab %d does not select it" % index)
        facts = page.script("""
            const width = window.innerWidth;
            const tab = document.querySelector('.tab[aria-selected="true"]').getBoundingClientRect();
            const page = document.querySelector('.page:not([hidden])');
            const fields = [...page.querySelectorAll('input')].map((input) => {
              input.scrollIntoView({block: 'center', inline: 'nearest'});
              const r = input.getBoundingClientRect();
              const style = getComputedStyle(input);
              const x = r.left + r.width / 2, y = r.top + r.height / 2;
              return {name: input.id, left: r.left, right: r.right, height: r.height,
                      font: parseFloat(style.fontSize), mode: input.inputMode,
                      onTop: document.elementFromPoint(x, y) === input};
            });
            window.scrollTo(0, 0);
            return {width, scrollWidth: document.scrollingElement.scrollWidth,
                    tab: [tab.left, tab.right], fields};""")
        where = "%s, page %r" % (window.address, caption)
        check(facts["width"] == WIDTH, "%s: the screen is %d px wide, not %d"
              % (where, facts["width"], WIDTH))
        check(facts["scrollWidth"] <= facts["width"], "%s: the page scrolls sideways (%d > %d)"
              % (where, facts["scrollWidth"], facts["width"]))
        left, right = facts["tab"]
        check(left >= 0 and right <= facts["width"], "%s: its tab lies at %.0f..%.0f, off the "
              "screen" % (where, left, right))
        check(facts["fields"], "%s: no fields" % where)
        for field in facts["fields"]:
            name = "%s, field %s" % (where, field["name"])
            check(field["left"] >= 0 and field["right"] <= facts["width"],
                  "%s lies at %.1f..%.1f, outside the screen" % (name, field["left"],
                                                                 field["right"]))
            check(field["height"] >= 44, "%s is %.1f px tall" % (name, field["height"]))
            check(field["font"] >= 16, "%s has %.1f px text" % (name, field["font"]))
            check(field["onTop"], "%s is covered by something else" % name)
            check(field["mode"] == "text", "%s has inputmode %r" % (name, field["mode"]))


def dialog_fits(page, name):
    check(page.hook("openDialog") == name, "the dialog %s did not open (%s is open)"
          % (name, page.hook("openDialog")))
    box = page.script("""
        const r = document.querySelector('dialog[open]').getBoundingClientRect();
        return [r.left, r.top, r.right, r.bottom];""")
    check(box[0] >= 0 and box[1] >= 0 and box[2] <= WIDTH and box[3] <= HEIGHT,
          "the dialog %s lies at %s, outside the %dx%d screen" % (name, box, WIDTH, HEIGHT))
    check(tap(page, "return document.querySelector('dialog[open] .push');"),
          "the dialog %s has no button" % name)
    page.wait_idle()
    check(page.hook("openDialog") is None, "a tap on its button leaves %s open" % name)


def dialogs(page, window):
    caption, field, text, dialog = window.limit
    tap(page, "return document.getElementById(arguments[0]);",
        "tab%d" % page.hook("pageIndex", caption))
    tap(page, "return document.getElementById(arguments[0]);", field)
    page.key("Ctrl+A")
    for character in text:
        if page.hook("openDialog"):
            break
        page.type_character(character)
    page.wait_idle()
    dialog_fits(page, dialog)
    menu = page.hook("menu", "Acerca_de")
    tap(page, "return document.getElementById(arguments[0]);", menu["menu"])
    tap(page, "return document.getElementById(arguments[0]);", menu["command"])
    page.wait_idle()
    dialog_fits(page, "frmAbout")


def offline(driver, site, version):
    with open(os.path.join(site, "files.json"), encoding="utf-8") as listing:
        cache = json.load(listing)["cache"]
    check(cache.startswith("mudatron-%s-" % version),
          "offline: the cache %s is not named after version %s" % (cache, version))
    server = StaticServer(site)
    page = Page(driver, server)
    # A visit without the service worker leaves the cache of an older version behind.
    page.open()
    driver.set_script_timeout(30)
    driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        caches.open('mudatron-0.0.0.1').then((c) => c.put('old', new Response('old')))
          .then(() => done(true), (e) => done(String(e)));""")
    # The first real visit: the worker installs and takes over.
    driver.get(server.url())
    state = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        setTimeout(() => done('no service worker after 20 s'), 20000);
        navigator.serviceWorker.ready.then(async () => {
          while (!navigator.serviceWorker.controller) await new Promise((r) => setTimeout(r, 50));
          const names = await caches.keys();
          const kept = names.includes(arguments[0])
            ? (await (await caches.open(arguments[0])).keys()).length : 0;
          done({names, kept});
        });""", cache)
    check(isinstance(state, dict), "offline: %s" % state)
    if isinstance(state, dict):
        check(state["names"] == [cache],
              "offline: the caches are %s, not %s alone" % (state["names"], cache))
        check(state["kept"] >= 15, "offline: the cache keeps %d files" % state["kept"])
    errors = driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})
    check(errors.get("installabilityErrors") == [],
          "not installable: %s" % errors.get("installabilityErrors"))
    manifest = driver.execute_cdp_cmd("Page.getAppManifest", {})
    check(not manifest.get("errors"), "manifest errors: %s" % manifest.get("errors"))
    shortcuts = driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const link = document.querySelector('link[rel=manifest]');
        fetch(link.href).then((answer) => answer.json()).then(
          (manifest) => done((manifest.shortcuts || []).map(
            (shortcut) => [shortcut.name, new URL(shortcut.url, link.href).pathname])),
          (error) => done(String(error)));""")
    check(shortcuts == [["Mudatron de Unidades ZELMORA.", "/"],
                        ["Mudatron Instrumentos", "/instrumentos.html"]],
          "the app's shortcuts open each window's page: %s" % (shortcuts,))

    server.stop()
    for window in WINDOWS:
        driver.get(server.url(window.address))
        ready = wait_for(page, "return Boolean(window.mudatronTest);", 20)
        check(ready, "offline: %s did not load with the server stopped: %s"
              % (window.address, page.console()))
        if ready:
            type_and_convert(page, "offline", window)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--site", default=DEFAULT_SITE)
    parser.add_argument("--version", required=True)
    arguments = parser.parse_args()
    if not site_is_built(arguments.site):
        return missing(site_missing(arguments.site))
    if chromium_missing():
        return missing(browser_missing("chromium", chromium_missing()))

    server = StaticServer(arguments.site)
    try:
        return check_phone(server, arguments)
    except InfrastructureError as error:
        print("%d failures before: %s" % (len(failures), error), flush=True)
        return 1 if failures else infrastructure(error)
    finally:
        server.stop()


def check_phone(server, arguments):
    driver = start_chromium(WIDTH, HEIGHT, mobile=True)
    try:
        check(driver.execute_script("return [devicePixelRatio, navigator.maxTouchPoints];")
              == [3, 5], "not a phone's screen: %s" % driver.execute_script(
                  "return [devicePixelRatio, navigator.maxTouchPoints];"))
        page = Page(driver, server)
        for window in WINDOWS:
            page.open(window.address)
            layout(page, window)
            page.open(window.address)
            dialogs(page, window)
            page.open(window.address)
            type_and_convert(page, "online", window)
        offline(driver, arguments.site, arguments.version)
    finally:
        driver.quit()
    print("%d failures" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
