#!/usr/bin/env python3
"""run_tests.py --preset PRESET | --test-dir BUILD [--parallel N] [CTEST OPTIONS...]

Runs a preset's tests with ctest for ./test and decides on the whole. A test runs a second time
only when all of these hold:

- it carries the ctest label `outside` (it drives a browser, Wine or a desktop session);
- its first run failed on a program outside the project, by the test's own word (a line
  "INFRASTRUCTURE: reason", scripts/mudatron_outcome.py) or by ctest cutting it off at its
  TIMEOUT.

Never after a wrong result, and never for a test without the label. The run fails when any test
failed without such a reason, when a second run failed too, and, with MUDATRON_REQUIRE_ALL=1
(as ./test sets it), when any test was skipped (exit 77: something missing) or not run. At its
end it lists every test that had a second run, with the reason and the outcome, every test that
played something again within itself ("REPLAYED: reason") and every test skipped.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from mudatron_outcome import INFRASTRUCTURE, MISSING, REPLAYED, require_all  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTSIDE = "outside"
# ctest keeps this much of a test's output in its report (its defaults cut a passed test's at
# 1 KiB, which would lose the lines this script reads).
OUTPUT_SIZES = ["--test-output-size-passed", "4194304", "--test-output-size-failed", "16777216"]


def catalogue(ctest, options):
    """{test name: (labels, TIMEOUT)} of the tests ctest would run."""
    listing = subprocess.run([*ctest, "--show-only=json-v1", *options],
                             cwd=ROOT, check=True, capture_output=True, text=True).stdout
    tests = {}
    for test in json.loads(listing)["tests"]:
        properties = {item["name"]: item["value"] for item in test.get("properties", [])}
        tests[test["name"]] = (set(properties.get("LABELS", [])), properties.get("TIMEOUT"))
    return tests


def run_ctest(ctest, parallel, options, junit):
    """Runs ctest, its output passed through; returns {name: ctest's word for a test that did
    not pass (Failed, Timeout, SEGFAULT, Not Run ...)} from its closing lists."""
    if os.path.exists(junit):
        os.remove(junit)
    command = [*ctest, "--parallel", str(parallel), "--output-junit", junit, *OUTPUT_SIZES,
               *options]
    print("run_tests: " + " ".join(command), flush=True)
    process = subprocess.Popen(command, cwd=ROOT, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace")
    words = {}
    for line in process.stdout:
        sys.stdout.write(line)
        sys.stdout.flush()
        found = re.match(r"^\s*\d+ - (\S+) \(([^()]+)\)\s*$", line)
        if found:
            words[found.group(1)] = found.group(2)
    process.wait()
    return words


def results(junit):
    """{name: (status, skipped, output)} from ctest's JUnit report: status is run, fail,
    notrun or disabled."""
    found = {}
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        output = case.findtext("system-out") or ""
        found[case.get("name")] = (case.get("status"), case.find("skipped") is not None, output)
    return found


def marked(output, marker):
    return [line[len(marker):].strip() for line in output.splitlines() if line.startswith(marker)]


def infrastructure_reason(name, status_word, output, tests):
    """Why the first run of NAME failed on a program outside the project, or None."""
    reasons = marked(output, INFRASTRUCTURE)
    if reasons:
        return "; ".join(reasons)
    if status_word == "Timeout":
        return "cut off at ctest's limit of %s s" % tests.get(name, (None, "?"))[1]
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    where = parser.add_mutually_exclusive_group(required=True)
    where.add_argument("--preset", help="a test preset of CMakePresets.json")
    where.add_argument("--test-dir", help="a build folder")
    parser.add_argument("--parallel", type=int, default=os.cpu_count() or 1)
    arguments, options = parser.parse_known_args()
    if arguments.preset:
        ctest = ["ctest", "--preset", arguments.preset]
        build = os.path.join(ROOT, "build", arguments.preset)
        preset = arguments.preset
    else:
        build = os.path.abspath(arguments.test_dir)
        ctest = ["ctest", "--test-dir", build]
        preset = build
    tests = catalogue(ctest, options)

    os.makedirs(os.path.join(build, "Testing"), exist_ok=True)
    first_junit = os.path.join(build, "Testing", "first-run.xml")
    words = run_ctest(ctest, arguments.parallel, options, first_junit)
    if not os.path.exists(first_junit):
        print("run_tests: ctest wrote no report (%s): see its output above" % first_junit)
        return 1
    first = results(first_junit)

    failed = []      # (name, why)
    skipped = []     # (name, what it said)
    second = []      # (name, reason) to run again
    replays = []     # (name, reason)
    for name, (status, was_skipped, output) in sorted(first.items()):
        replays += [(name, reason) for reason in marked(output, REPLAYED)]
        if status == "run":
            continue
        if was_skipped:
            said = [line for line in output.splitlines() if line.strip()]
            skipped.append((name, said[-1] if said else "exit 77"))
            continue
        if status != "fail":
            failed.append((name, "not run (%s)" % words.get(name, status)))
            continue
        word = words.get(name, "Failed")
        labels = tests.get(name, (set(), None))[0]
        reason = infrastructure_reason(name, word, output, tests)
        lacking = marked(output, MISSING)
        if lacking:
            failed.append((name, "missing: " + "; ".join(lacking)))
        elif OUTSIDE not in labels:
            failed.append((name, "%s, no second run: it drives no outside program" % word))
        elif reason is None:
            failed.append((name, "%s without a named infrastructure reason: a wrong result"
                           % word))
        else:
            second.append((name, reason))

    outcomes = {}
    if second:
        print("\nrun_tests: a second run for %d test(s) that failed on an outside program:"
              % len(second))
        for name, reason in second:
            print("  %s: %s" % (name, reason))
        second_junit = os.path.join(build, "Testing", "second-run.xml")
        pattern = "^(%s)$" % "|".join(re.escape(name) for name, _ in second)
        run_ctest(ctest, arguments.parallel, ["-R", pattern], second_junit)
        again = results(second_junit) if os.path.exists(second_junit) else {}
        for name, reason in second:
            status, _, output = again.get(name, ("missing", False, ""))
            replays += [(name, line) for line in marked(output, REPLAYED)]
            outcomes[name] = "passed" if status == "run" else "failed"
            if status != "run":
                failed.append((name, "failed on its second run too (first: %s)" % reason))

    strict = require_all()
    print("\n== run_tests, %s: %d tests" % (preset, len(first)))
    print("second runs: %d" % len(second))
    for name, reason in second:
        print("  %s, %s on its second run; first run: %s" % (name, outcomes[name], reason))
    if replays:
        print("played again within the test, after an outside program's failure: %d"
              % len(replays))
        for name, reason in replays:
            print("  %s: %s" % (name, reason))
    if skipped:
        print("skipped: %d%s" % (len(skipped), " (a failure here: every test must run)"
                                 if strict else ""))
        for name, said in skipped:
            print("  %s: %s" % (name, said))
    if failed:
        print("failed: %d" % len(failed))
        for name, why in failed:
            print("  %s: %s" % (name, why))
    ok = not failed and not (strict and skipped)
    print("run_tests, %s: %s" % (preset, "passed" if ok else "FAILED"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
