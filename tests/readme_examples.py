#!/usr/bin/env python3
"""Runs every command-line example of the README and compares what it prints.

    readme_examples.py README.md BIN_DIR [LOCPATH]

An example is a fenced block whose info string is `console`: each line starting with "$ " is
a command, run through sh with BIN_DIR first on PATH (so `mudatron-cli` is the one just
built), and the lines up to the next command are what it must print, standard output and
standard error together as a terminal shows them. LOCPATH, when given, holds the locales the
examples name (the tests build es_ES.UTF-8 there). A `$ mudatron-cli` line outside such a
block is an error too: every example is checked, or the README must not show it.
"""

import difflib
import os
import re
import subprocess
import sys


def blocks(text):
    """Yields (line number, [lines]) of every `console` block, and the lines outside them."""
    inside, start, lines, outside = False, 0, [], []
    for number, line in enumerate(text.splitlines(), 1):
        fence = re.match(r"^```(\S*)", line)
        if fence and not inside:
            inside, start, lines = fence.group(1) == "console", number, []
            if not inside:
                inside = None  # another kind of fenced block
            continue
        if fence and inside is not False:
            if inside:
                yield start, lines
            inside = False
            continue
        if inside:
            lines.append(line)
        elif inside is False:
            outside.append((number, line))
    yield None, outside


def examples(start, lines):
    """Splits a block into (line number, command, expected output lines)."""
    found = []
    for offset, line in enumerate(lines, start + 1):
        if line.startswith("$ "):
            found.append((offset, line[2:], []))
        elif found:
            found[-1][2].append(line)
        else:
            raise ValueError(f"line {offset}: output before any command")
    return found


def main():
    readme, bin_dir = sys.argv[1], sys.argv[2]
    environment = dict(os.environ)
    environment["PATH"] = bin_dir + os.pathsep + environment.get("PATH", "")
    for name in ("LC_ALL", "LC_NUMERIC", "LANG", "LANGUAGE"):
        environment.pop(name, None)
    if len(sys.argv) > 3:
        environment["LOCPATH"] = sys.argv[3]
    text = open(readme, encoding="utf-8").read()

    failures, count = 0, 0
    for start, lines in blocks(text):
        if start is None:
            for number, line in lines:
                if re.match(r"^\s*\$ mudatron-cli", line):
                    print(f"{readme}:{number}: an example outside a console block: {line.strip()}")
                    failures += 1
            continue
        for number, command, expected in examples(start, lines):
            count += 1
            run = subprocess.run(["sh", "-c", command], env=environment, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, timeout=60)
            printed = run.stdout.decode("utf-8", "replace").splitlines()
            if printed != expected:
                failures += 1
                print(f"{readme}:{number}: `{command}` prints something else:")
                sys.stdout.writelines(line + "\n" for line in difflib.unified_diff(
                    expected, printed, "README", "printed", lineterm=""))
    if count == 0:
        print(f"{readme}: no console examples found")
        failures += 1
    print(f"{count} examples, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
