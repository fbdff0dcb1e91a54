#!/usr/bin/python3
"""The site for users holds no test surface, and the test site is that site with it, by their
files (no browser):

- the site has no testhook.js, and none of its files names it or window.mudatronTest;
- its model binds none of what the tests read or inject (embind keeps each bound name in the
  module's data, as a C string): marked, base, beeps, numLocks, injectFault; the test site's
  model binds each of them (so that the check is known to see them), and both bind the page's
  own calls;
- the test site's index.html loads testhook.js before start.js, and every script and style
  sheet of the site is in the test site byte for byte, but for those that name the module (its
  loader, start.js and the service worker's list), so that the tests load the page users get.

    shipped_site_test.py [--site DIR] [--test-site DIR]
"""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))

from mudatron_outcome import missing  # noqa: E402
from mudatron_web import (DEFAULT_SITE, SHIPPED_SITE, site_files, site_is_built,  # noqa: E402
                          site_missing)
from page_checks import check, problems  # noqa: E402

TEST_BINDINGS = ["marked", "base", "beeps", "numLocks", "injectFault"]
PAGE_BINDINGS = ["WebModel", "edit", "focusTabControl", "changes", "halt"]
# The site's files that differ in the test site because they name its other module.
NAMING_THE_MODULE = {"mudatron.js", "mudatron.wasm", "start.js"}

def read(path):
    with open(path, "rb") as data:
        return data.read()


def bound(module, name):
    return (name.encode("ascii") + b"\0") in module


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=SHIPPED_SITE)
    parser.add_argument("--test-site", default=DEFAULT_SITE)
    arguments = parser.parse_args()
    for site in (arguments.site, arguments.test_site):
        if not site_is_built(site):
            return missing(site_missing(site))
    shipped = site_files(arguments.site)
    tested = site_files(arguments.test_site)

    check("testhook.js" not in shipped, "the site has no testhook.js")
    naming = [name for name, path in sorted(shipped.items()) + [
        ("index.html", os.path.join(arguments.site, "index.html"))]
        if re.search(rb"testhook|mudatronTest", read(path))]
    check(not naming, "no file of the site names the test hook (%s)" % naming)

    module = read(shipped["mudatron.wasm"])
    test_module = read(tested["mudatron.wasm"])
    for name in TEST_BINDINGS:
        check(not bound(module, name), "the site's model does not bind %s" % name)
        check(bound(test_module, name), "the test site's model binds %s" % name)
    for name in PAGE_BINDINGS:
        check(bound(module, name) and bound(test_module, name), "both models bind %s" % name)

    check("testhook.js" in tested, "the test site has testhook.js")
    index = read(os.path.join(arguments.test_site, "index.html")).decode("utf-8")
    hook = index.find('<script type="module" src="%s">' % os.path.basename(
        tested.get("testhook.js", "testhook.js")))
    start = index.find('<script src="%s"' % os.path.basename(tested["start.js"]))
    check(0 <= hook < start, "the test site's index.html loads testhook.js before start.js")

    for name, path in sorted(shipped.items()):
        if not name.endswith((".js", ".css")) or name in NAMING_THE_MODULE or name == "sw.js":
            continue
        check(name in tested and read(tested[name]) == read(path),
              "%s is the same in the test site" % name)

    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
