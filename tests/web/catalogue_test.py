#!/usr/bin/python3
"""The catalogue command on a slow network, in headless Chromium with its pop-up blocker on (as
Safari and Firefox block a tab that a page opens after the click has passed): the server takes
6 seconds to answer for the catalogue, longer than the click counts as the user's. The page
opens the catalogue's tab within the click, and then

- shows the catalogue in it, when the site has one, with no box;
- closes it again, when the site has none, and shows "Catalogo de productos no disponible".

    catalogue_test.py [--site DIR]
"""

import argparse
import functools
import os
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))

from mudatron_web import (DEFAULT_SITE, Page, StaticServer, site_is_built,  # noqa: E402
                          start_chromium)

DELAY = 6.0
DOCUMENT = b"%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << >>\n%%EOF\n"

problems = []


def check(condition, message):
    print(("ok " if condition else "FAIL ") + message, flush=True)
    if not condition:
        problems.append(message)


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

    def log_message(self, *arguments):
        pass


def serve(site, with_catalogue):
    server = StaticServer(site)
    plain = server.server.RequestHandlerClass.func
    server.server.RequestHandlerClass = functools.partial(
        type("Handler", (SlowCatalogue, plain), {}), directory=site)
    server.server.with_catalogue = with_catalogue
    return server


def choose_catalogue(page):
    found = page.hook("menu", "Catálogo de Productos")
    page.click_element("return document.getElementById(arguments[0]);", found["menu"])
    page.click_element("return document.getElementById(arguments[0]);", found["command"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=DEFAULT_SITE)
    arguments = parser.parse_args()
    if not site_is_built(arguments.site):
        return 77
    driver = start_chromium(block_popups=True)
    try:
        server = serve(arguments.site, True)
        try:
            page = Page(driver, server)
            page.open()
            before = set(driver.window_handles)
            choose_catalogue(page)
            end = time.monotonic() + DELAY + 6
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
        finally:
            server.stop()

        server = serve(arguments.site, False)
        try:
            page = Page(driver, server)
            page.open()
            before = set(driver.window_handles)
            choose_catalogue(page)
            end = time.monotonic() + DELAY + 6
            while time.monotonic() < end and page.hook("openDialog") is None:
                time.sleep(0.1)
            check(page.hook("openDialog") == "msgbox", "without a catalogue, a box shows")
            texts = page.hook("dialogTexts") or []
            check("Catalogo de productos no disponible" in texts,
                  "titled Catalogo de productos no disponible (%s)" % texts)
            check(set(driver.window_handles) == before,
                  "and the tab opened for it has closed again")
        finally:
            server.stop()
    finally:
        driver.quit()
    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
