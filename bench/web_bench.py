#!/usr/bin/python3
"""The page's size and speed in headless Chromium on this machine.

    bench/web_bench.py [--site DIR] [--test-site DIR] [--loads N] [--keys N]

- size: every file of the site for users (--site, build/web/site) compressed with gzip -9, as a
  server sends it; goal: at most 300 KB in all. The start and the keystroke are timed on the
  test site (--test-site, build/web/test-site), the same page with the test hook that reads
  them.
- start: from navigation to the first page ready for typing (the model built and every control
  of the window on the page), the median of N loads of the page from the browser's cache, and
  the first load with an empty cache; goal: a median of at most 300 ms.
- keystroke: one digit typed into Bar on the pressure page, where a number is being typed
  digit by digit (so each key rewrites all 21 fields), until every field shows its new text,
  measured in the page from the key's keydown event to the end of the page's update (the
  browser's own editing of the field and the model's whole pass included), and to the next
  frame the browser paints; goal: a median of at most 2 ms. And the page's own work for the
  same key: its input handler, the model's call and the writes to the fields (the browser's
  own editing of the field and its layout aside), timed in the page around the handler; goal:
  a median of at most 0.25 ms; the keys that open a limit dialog (the handler builds it too)
  apart as well. (Chromium's performance.now is coarsened to 0.1 ms with jitter in a page that
  is not cross-origin isolated, so the mean is given beside the median.)
  Each key is typed
  once the page has been drawn, as a person's keys come (a key sent before the last one's frame
  makes the browser lay the page out inside the key's own handling). The window's figures
  for the same keystroke are in the README (through the widgets 124 us, with repaint 1.19 ms).
"""

import argparse
import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts"))

from mudatron_web import (DEFAULT_SITE, SHIPPED_SITE, Page, StaticServer,  # noqa: E402
                          start_chromium)


def site_size(site):
    rows = []
    for folder, _, files in os.walk(site):
        for name in sorted(files):
            path = os.path.join(folder, name)
            if name.startswith("LICENSE"):
                continue
            with open(path, "rb") as data:
                raw = data.read()
            rows.append((os.path.relpath(path, site), len(raw), len(gzip.compress(raw, 9))))
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=SHIPPED_SITE)
    parser.add_argument("--test-site", default=DEFAULT_SITE)
    parser.add_argument("--loads", type=int, default=30)
    parser.add_argument("--keys", type=int, default=200)
    arguments = parser.parse_args()

    rows = site_size(arguments.site)
    print("size of the site (without the licence texts):")
    for name, raw, packed in sorted(rows, key=lambda row: -row[2]):
        print("  %-30s %8d bytes, gzip %7d" % (name, raw, packed))
    total = sum(row[2] for row in rows)
    print("  all, gzip -9: %.1f KB (goal: at most 300 KB)" % (total / 1024))

    server = StaticServer(arguments.test_site)
    driver = start_chromium()
    try:
        page = Page(driver, server)
        # The page object, for the timing of its input handler below.
        driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.addEventListener('mudatron-ready', (event) => {
              window.__benchPage = event.detail;
            });"""})
        driver.execute_cdp_cmd("Network.enable", {})
        driver.execute_cdp_cmd("Network.clearBrowserCache", {})
        page.open()
        cold = page.script("return window.mudatronTest.readyAt;")
        starts = []
        for _ in range(arguments.loads):
            page.open()
            starts.append(page.script("return window.mudatronTest.readyAt;"))
        print("start, navigation to the first page ready for typing: median %.1f ms of %d "
              "loads (min %.1f, max %.1f); first load with an empty cache %.1f ms "
              "(goal: a median of at most 300 ms)"
              % (statistics.median(starts), len(starts), min(starts), max(starts), cold))

        page.click_element("return document.getElementById('Bar');", right_inset=4)
        page.script("""
            window.__keyAt = 0; window.__frameAt = 0; window.__updatedAt = 0;
            // The page's own input handler (on the field) has run the model's pass and shown
            // every field when the event bubbles up to the document.
            document.addEventListener('input', () => { window.__updatedAt = performance.now(); });
            document.addEventListener('keydown', (event) => {
              if (event.key < '0' || event.key > '9') return;
              window.__keyAt = performance.now();
              window.__handled = -1;
              requestAnimationFrame(() => setTimeout(() => {
                window.__frameAt = performance.now();
              }, 0));
            }, true);
            // The page's input handler: the model's call and the writes to the fields.
            window.__handled = -1;
            window.__dialog = false;
            const page = window.__benchPage;
            const edited = page.edited;
            page.edited = function timedEdited(input, event) {
              const at = performance.now();
              edited.call(page, input, event);
              window.__handled = performance.now() - at;
              // A key beyond a limit: the handler has built and opened its dialog too.
              window.__dialog = document.querySelector('dialog[open]') !== null;
            };""")
        updates = []
        frames = []
        handled = []
        plain = []  # the keys that open no dialog
        while len(updates) < arguments.keys:
            # A number typed digit by digit: 1, then 12, 123 ... 123456789, each key a new
            # value for every field (the first key, over the selected old number, not counted).
            page.key("Ctrl+A")
            for digit in "123456789":
                # A person types slower than frames are drawn: each key finds the page drawn.
                page.driver.execute_async_script(
                    "const done = arguments[0]; requestAnimationFrame(() => setTimeout(done, 0));")
                page.type_character(digit)
                page.close_dialogs()
                if digit == "1":
                    continue
                timing = page.script(
                    "return [window.__keyAt, window.__updatedAt, window.__frameAt, "
                    "window.__handled, window.__dialog];")
                if timing[3] >= 0:
                    handled.append(timing[3])
                    if not timing[4]:
                        plain.append(timing[3])
                if timing[1] > timing[0]:
                    updates.append(timing[1] - timing[0])
                if timing[2] > timing[0]:
                    frames.append(timing[2] - timing[0])
        fields = page.script("""return [...document.querySelectorAll('#page1 input')]
                                  .filter((input) => input.value !== '').length;""")
        print("keystroke on the pressure page (%d fields show a text): keydown to every field "
              "updated median %.3f ms (p90 %.3f) of %d keys; to the next painted frame median "
              "%.2f ms (goal: a median of at most 2 ms)"
              % (fields, statistics.median(updates), statistics.quantiles(updates, n=10)[8],
                 len(updates), statistics.median(frames)))
        print("the page's own work for that keystroke (its input handler: the model's call and "
              "the writes to the fields): median %.3f ms (p90 %.3f) of %d keys; of the %d keys "
              "that open no limit dialog, median %.3f ms, mean %.3f ms (goal: a median of at "
              "most 0.25 ms)"
              % (statistics.median(handled), statistics.quantiles(handled, n=10)[8],
                 len(handled), len(plain), statistics.median(plain), statistics.mean(plain)))
    finally:
        driver.quit()
        server.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
