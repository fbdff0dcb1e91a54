#!/usr/bin/python3
"""The page's JavaScript type-checked: TypeScript's compiler (the npm package pinned in
tests/web/package.json, which scripts/install-deps puts in tests/web/node_modules) checks the
site's modules (src/web/site), the test site's hook (tests/web/site) and the types they share
(src/web/site.d.ts) with tests/web/tsconfig.json, and finds no error. Then, on copies, each of a
table of misspelt members (of the page as its parts see it, of its state, of the model, of a
menu's entry, of the composer's page, of the window, of the test model, of the furniture)
fails the check in the file that has it, so that the check is known to see them.

    typecheck_test.py
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))

from mudatron_outcome import missing  # noqa: E402

TSC = os.path.join(HERE, "node_modules", "typescript", "bin", "tsc")
NODE = shutil.which("node") or shutil.which("nodejs")

# (file, what it has, the misspelling put in its place)
MISSPELT = [
    ("src/web/site/keys.js", "this.tabControl.front()", "this.tabControl.font()"),
    ("src/web/site/menus.js", "this.page.state.takesInput()", "this.page.state.takeInput()"),
    ("src/web/site/binding.js", "this.model.changes()", "this.model.change()"),
    ("src/web/site/menus.js", "switch (entry.kind)", "switch (entry.kinds)"),
    ("src/web/site/composer.js", "page.boxes.snapshot()", "page.boxes.snapshots()"),
    ("src/web/site/binding.js", "this.requests.take()", "this.requests.takes()"),
    ("src/web/site/dialogs.js", "this.openDialog.opened(dialog)", "this.openDialog.open(dialog)"),
    ("src/web/site/page.js", "this.furniture.pages", "this.furniture.page"),
    ("src/web/site/start.js", "window.mudatronStart(fail)", "window.mudatronstart(fail)"),
    ("tests/web/site/testhook.js", "model.numLocks()", "model.numLock()"),
    ("src/web/site/building.js", "tabControl.tabsPerRow", "tabControl.tabsPerRows"),
    ("src/web/site/dialogs.js", "about.button.caption", "about.button.captions"),
]

# What the check reads, from the root of the sources.
CHECKED = ["src/web/site", "src/web/site.d.ts", "tests/web/site", "tests/web/tsconfig.json"]

problems = []


def check(condition, message):
    print(("ok " if condition else "FAIL ") + message, flush=True)
    if not condition:
        problems.append(message)


def typecheck(root):
    """TypeScript's check of the sources under ROOT: its exit status and what it printed."""
    result = subprocess.run([NODE, TSC, "-p", os.path.join(root, "tests", "web", "tsconfig.json")],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return result.returncode, result.stdout.decode("utf-8", "replace")


def copy_sources(target):
    for name in CHECKED:
        source = os.path.join(ROOT, name)
        if os.path.isdir(source):
            shutil.copytree(source, os.path.join(target, name))
        else:
            os.makedirs(os.path.dirname(os.path.join(target, name)), exist_ok=True)
            shutil.copy(source, os.path.join(target, name))


def main():
    if NODE is None:
        return missing("node (the nodejs package)")
    if not os.path.exists(TSC):
        return missing("TypeScript in %s (scripts/install-deps installs it)"
                       % os.path.dirname(os.path.dirname(TSC)))

    status, printed = typecheck(ROOT)
    print(printed, end="")
    check(status == 0 and "error" not in printed,
          "the site's JavaScript and the test hook have no type error")

    for name, text, misspelt in MISSPELT:
        with tempfile.TemporaryDirectory() as folder:
            copy_sources(folder)
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as source:
                code = source.read()
            if text not in code:
                check(False, "%s has %s, to misspell" % (name, text))
                continue
            with open(path, "w", encoding="utf-8") as source:
                source.write(code.replace(text, misspelt, 1))
            status, printed = typecheck(folder)
            errors = [line for line in printed.splitlines() if "error TS" in line]
            check(status != 0 and len(errors) == 1 and os.path.basename(name) in errors[0],
                  "%s misspelt in %s fails the check there (%s)" % (misspelt, name, errors))

    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
