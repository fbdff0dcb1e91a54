#!/usr/bin/python3
"""The catalogue command on a slow network, in headless Chromium with its pop-up blocker on (as
Safari and Firefox block a tab that a page opens after the click has passed): the server takes
6 seconds to answer for the catalogue, longer than the click counts as the user's. The page
opens the catalogue's tab within the click, and then

- shows the catalogue in it, when the site has one, with no box;
- closes it again, when the site has none, and shows "Catalogo de productos no disponible".

    catalogue_test.py [--site DIR]
"""

import sys
import time

from page_checks import check, run  # page_checks first: it finds scripts/mudatron_web.py
from mudatron_web import Page, StaticServer  # noqa: E402

DELAY = 6.0
DOCUMENT = b"%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << >>\n%%EOF\n"


class SlowCatalogue:
    """Serves the catalogue (or its absence) after DELAY seconds; the site as it is."""

    def catalogue(self):
        if not self.path.startswith("/catalogo/"):
            return False
        time.sleep(DELAY)
        if self.server.with_catalogue:
            self.send_response(200)
            self.send_header("Content-Type", "application/pdf")
            self.send_header("Content-Length", str(len(DOCUMENT)))
            self.end_headers()
            if self.command == "GET":
                self.wfile.write(DOCUMENT)
        else:
            self.send_error(404)
        return True

    def do_GET(self):
        if not self.catalogue():
            super().do_GET()

    def do_HEAD(self):
        if not self.catalogue():
            super().do_HEAD()


def serve(site, with_catalogue):
    return StaticServer(site, handler=SlowCatalogue, with_catalogue=with_catalogue)


def choose_catalogue(page):
    found = page.hook("menu", "Catálogo de Productos")
    page.click_element("return document.getElementById(arguments[0]);", found["menu"])
    page.click_element("return document.getElementById(arguments[0]);", found["command"])


def chosen(driver, server):
    """A fresh page of SERVER, once its catalogue command has been chosen; the tabs open
    before it, and how long to wait for what it does: the page asks whether the catalogue is
    there, then its tab loads it, two answers that each take DELAY."""
    page = Page(driver, server)
    page.open()
    before = set(driver.window_handles)
    choose_catalogue(page)
    return page, before, time.monotonic() + 2 * DELAY + 10


def with_catalogue(driver, site):
    with serve(site, True) as server:
        page, before, end = chosen(driver, server)
        url = None
        while time.monotonic() < end and not url:
            for handle in set(driver.window_handles) - before:
                here = driver.current_window_handle
                driver.switch_to.window(handle)
                if driver.current_url.endswith("/catalogo/inicio.pdf"):
                    url = driver.current_url
                driver.switch_to.window(here)
            time.sleep(0.2)
        check(url is not None, "with a catalogue, a tab shows catalogo/inicio.pdf")
        check(len(set(driver.window_handles) - before) == 1, "one tab, opened once")
        check(page.hook("openDialog") is None and page.hook("dialogs") == [],
              "and no box shows")


def without_catalogue(driver, site):
    with serve(site, False) as server:
        page, before, end = chosen(driver, server)
        while time.monotonic() < end and page.hook("openDialog") is None:
            time.sleep(0.1)
        check(page.hook("openDialog") == "msgbox", "without a catalogue, a box shows")
        texts = page.hook("dialogTexts") or []
        check("Catalogo de productos no disponible" in texts,
              "titled Catalogo de productos no disponible (%s)" % texts)
        check(set(driver.window_handles) == before,
              "and the tab opened for it has closed again")


def body(driver, arguments):
    with_catalogue(driver, arguments.site)
    without_catalogue(driver, arguments.site)


if __name__ == "__main__":
    sys.exit(run(body, serve=False, block_popups=True))
