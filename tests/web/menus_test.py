#!/usr/bin/python3
"""The menu commands in a browser, which the scenario files leave to the desktop:

- "Calculadora de Windows": a page starts no program, so its failure box, with the desktop's
  "not found" reason;
- "Catálogo de Productos": catalogo/inicio.pdf of the site opens in a new tab when the site has
  it, with no box; without it, the failure box;
- "Salir": the browser keeps a tab the user opened, so the window leaves the page, which says
  so and offers to open it again; nothing else happens.

    menus_test.py [--site DIR]
"""

import os
import sys
import tempfile
import time

from page_checks import check, run  # page_checks first: it finds scripts/mudatron_web.py
from mudatron_web import Page, StaticServer  # noqa: E402


def choose(page, caption):
    found = page.hook("menu", caption)
    page.click_element("return document.getElementById(arguments[0]);", found["menu"])
    page.click_element("return document.getElementById(arguments[0]);", found["command"])


def wait_for_dialog(page, seconds=5.0):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        name = page.hook("openDialog")
        if name is not None:
            return name
        time.sleep(0.02)
    return None


def with_catalogue(site, folder):
    """A copy of the site (links to its files) with a catalogue document beside it."""
    for name in os.listdir(site):
        os.symlink(os.path.join(os.path.abspath(site), name), os.path.join(folder, name))
    os.mkdir(os.path.join(folder, "catalogo"))
    with open(os.path.join(folder, "catalogo", "inicio.pdf"), "wb") as document:
        document.write(b"%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << >>\n%%EOF\n")


def body(page, arguments):
    driver = page.driver
    page.open()

    choose(page, "Calculadora de Windows")
    check(wait_for_dialog(page) == "msgbox", "the calculator command shows a message box")
    texts = page.hook("dialogTexts") or []
    check("Calculadora no disponible" in texts and "No se ha encontrado el archivo" in texts,
          "titled Calculadora no disponible, with the reason (%s)" % texts)
    page.close_dialogs()

    before = set(driver.window_handles)
    choose(page, "Catálogo de Productos")
    check(wait_for_dialog(page) == "msgbox", "without a catalogue the command shows a box")
    texts = page.hook("dialogTexts") or []
    check("Catalogo de productos no disponible" in texts and
          "No se ha encontrado el archivo" in texts,
          "titled Catalogo de productos no disponible, with the reason (%s)" % texts)
    page.close_dialogs()
    check(set(driver.window_handles) == before, "and opens no tab")

    choose(page, "Salir")
    time.sleep(0.3)
    check(page.alive(), "Salir leaves the tab the user opened to the user")
    check(page.hook("closed") is True and not page.script(
        "return document.getElementById('closed').hidden;"),
        "the window leaves the page, which says it has closed")
    check(page.script("return document.getElementById('Bar').getClientRects().length;") == 0,
          "no field of the window is left to type in")

    with tempfile.TemporaryDirectory() as folder:
        with_catalogue(arguments.site, folder)
        with StaticServer(folder) as server:
            page = Page(driver, server)
            page.open()
            before = set(driver.window_handles)
            choose(page, "Catálogo de Productos")
            end = time.monotonic() + 5
            while time.monotonic() < end and set(driver.window_handles) == before:
                time.sleep(0.05)
            opened = set(driver.window_handles) - before
            check(len(opened) == 1, "with a catalogue the command opens a new tab")
            check(page.hook("openDialog") is None and page.hook("dialogs") == [],
                  "and shows no box")
            if opened:
                here = driver.current_window_handle
                driver.switch_to.window(opened.pop())
                url = driver.current_url
                driver.switch_to.window(here)
                check(url.endswith("/catalogo/inicio.pdf"), "showing catalogo/inicio.pdf (%s)" % url)


if __name__ == "__main__":
    sys.exit(run(body))
