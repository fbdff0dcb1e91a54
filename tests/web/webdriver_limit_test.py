#!/usr/bin/python3
"""A WebDriver command that never gets its answer is cut off by scripts/web-scenario's limit:
the runner names the command and the scenario, kills the driver and the browser with all they
started, plays the scenario again in a fresh browser and goes on; a second hang on the same
scenario fails it, and a scenario that fails on its own is never played again. A hang as the
browser quits, after the last scenario, kills it and spoils no result.

WebKit plays two scenarios through hanging_webdriver.py, a stand-in for WebKitWebDriver that
passes everything to the real driver but one chosen request, which it never answers. The limit
is set short (MUDATRON_WEBDRIVER_LIMIT) so that each hang costs seconds, not a minute.

    webdriver_limit_test.py --parser SCENARIO_JSON [--site DIR]

Without the site or WebKit it says what is missing and exits 77 (skipped), or fails under
./test (MUDATRON_REQUIRE_ALL=1).
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPTS = os.path.join(HERE, "..", "..", "scripts")
sys.path.insert(0, SCRIPTS)

import mudatron_browsers  # noqa: E402
from hanging_webdriver import read_log, still_running  # noqa: E402
from mudatron_outcome import missing  # noqa: E402
from mudatron_web import DEFAULT_SITE, browser_missing, site_is_built, site_missing  # noqa: E402

# Seconds: well over what a command takes on a loaded machine (every command has this limit in
# the test, the page's load too), short enough that the test's four hangs cost a minute.
LIMIT = 15
# Over the limit, what a kill and a report may take on a loaded machine.
MARGIN = 30

FIRST = "twelve kilograms typed"
SECOND = "one pound is sixteen ounces"
SCENARIOS = """
scenario %s
page Peso
focus W_K
type 12
expect W_K 12
expect W_gr %s

scenario %s
page Peso
focus W_L
type 1
expect W_O %s
""" % (FIRST, "%s", SECOND, "%s")

# Key presses and clicks reach WebKit as W3C input actions, one request each; the first
# scenario sends more than three of them (a click on the page's tab, Tab presses to the field,
# two characters), and its third hangs.
ACTIONS = (r"^POST /session/ID/actions$", 3)
# The session's end, after the last scenario.
QUIT = (r"^DELETE /session/ID$", 1)

CASES = [
    # name, grams expected, the request that hangs and in how many browser starts (the first
    # ones), then what the run must print, its exit status (75: it failed on the browser alone,
    # with a line "INFRASTRUCTURE: ...", which ./test may run again; 1: a wrong result, which it
    # never runs again) and how many browsers it starts.
    {"name": "a hang, then a pass in a fresh browser", "grams": "12000", "hang": ACTIONS,
     "hanging": 1,
     "lines": ["hung " + FIRST, "ok " + FIRST, "ok " + SECOND, "2 passed, 0 failed"],
     "status": 0, "starts": 2},
    {"name": "a hang in the fresh browser too", "grams": "12000", "hang": ACTIONS,
     "hanging": 2,
     "lines": ["hung " + FIRST, "FAIL " + FIRST, "ok " + SECOND, "1 passed, 1 failed"],
     "status": 75, "starts": 3},
    {"name": "a hang in the fresh browser too, and a wrong text", "grams": "12000",
     "ounces": "17",
     "hang": ACTIONS, "hanging": 2,
     "lines": ["hung " + FIRST, "FAIL " + FIRST, "FAIL " + SECOND, "0 passed, 2 failed"],
     "status": 1, "starts": 3},
    {"name": "a wrong text fails at once", "grams": "13000", "hang": ACTIONS, "hanging": 0,
     "lines": ["FAIL " + FIRST, "ok " + SECOND, "1 passed, 1 failed"],
     "status": 1, "starts": 1},
    {"name": "an empty error, then a pass in a fresh browser", "grams": "12000",
     "hang": ACTIONS, "hanging": 1, "mode": "empty",
     "lines": ["hung " + FIRST, "ok " + FIRST, "ok " + SECOND, "2 passed, 0 failed"],
     "status": 0, "starts": 2},
    {"name": "a hang as the browser quits", "grams": "12000", "hang": QUIT, "hanging": 1,
     "lines": ["ok " + FIRST, "ok " + SECOND, "2 passed, 0 failed"],
     "status": 0, "starts": 1},
]

problems = []


def check(condition, message):
    print(("ok " if condition else "FAIL ") + message, flush=True)
    if not condition:
        problems.append(message)


def run_case(case, arguments, work):
    folder = os.path.join(work, case["name"].replace(" ", "-").replace(",", ""))
    state = os.path.join(folder, "state")
    drivers = os.path.join(folder, "bin")
    os.makedirs(state)
    os.makedirs(drivers)
    os.symlink(os.path.join(HERE, "hanging_webdriver.py"),
               os.path.join(drivers, mudatron_browsers.WEBKIT_DRIVER))
    scenario_file = os.path.join(folder, "limit.scn")
    with open(scenario_file, "w") as out:
        out.write(SCENARIOS % (case["grams"], case.get("ounces", "16")))
    environment = {
        **os.environ,
        "PATH": drivers + os.pathsep + os.environ.get("PATH", ""),
        "MUDATRON_WEBDRIVER_LIMIT": str(LIMIT),
        "MUDATRON_REAL_WEBDRIVER": shutil.which(mudatron_browsers.WEBKIT_DRIVER),
        "MUDATRON_HANG_STATE": state,
        "MUDATRON_HANG_REQUEST": case["hang"][0],
        "MUDATRON_HANG_AT": str(case["hang"][1]),
        "MUDATRON_HANG_STARTS": str(case["hanging"]),
        "MUDATRON_HANG_MODE": case.get("mode", "hang"),
    }
    runner = subprocess.Popen(
        [sys.executable, os.path.join(SCRIPTS, "web-scenario"), "--browser", "webkit",
         "--site", arguments.site, "--parser", arguments.parser, scenario_file],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=environment)
    heard = []  # (time, line)
    reader = threading.Thread(target=lambda: heard.extend(
        (time.time(), line.rstrip("\n")) for line in runner.stdout), daemon=True)
    reader.start()
    try:
        status = runner.wait(timeout=300 + 2 * LIMIT)
    except subprocess.TimeoutExpired:
        runner.kill()
        status = "none: still running after %d s" % (300 + 2 * LIMIT)
    reader.join(10)
    lines = [line for _, line in heard]
    print("  " + "\n  ".join(lines))
    events = read_log(state)

    name = case["name"]
    check(status == case["status"], "%s: exit status %s (expected %s)"
          % (name, status, case["status"]))
    verdicts = [line for line in lines
                if line.startswith(("ok ", "FAIL ", "hung ")) or " passed, " in line]
    check(verdicts == case["lines"], "%s: the runner's lines %s" % (name, verdicts))
    replays = [line for line in lines if line.startswith("REPLAYED: ")]
    check(len(replays) == case["lines"].count("hung " + FIRST),
          "%s: a line REPLAYED for each scenario played again: %s" % (name, replays))
    reported = [line for line in lines if line.startswith("INFRASTRUCTURE: ")]
    check(len(reported) == (case["status"] == 75) and all(
        FIRST in line and "fresh browser too" in line for line in reported),
          "%s: a line INFRASTRUCTURE only when the browser alone failed: %s" % (name, reported))
    starts = sum(1 for fields in events if fields[0] == "start")
    check(starts == case["starts"], "%s: %d browsers started (expected %d)"
          % (name, starts, case["starts"]))
    leftovers = sorted({" ".join(fields[1:]) for fields in events if fields[0] == "leftover"})
    check(not leftovers, "%s: a fresh browser starts with nothing of the last one running %s"
          % (name, leftovers))
    running = sorted({entry for fields in events if fields[0] == "tree" for entry in fields[2:]
                      if still_running(entry)})
    check(not running, "%s: nothing of any browser runs once the runner is done %s"
          % (name, running))

    mode = case.get("mode", "hang")
    hangs = [fields for fields in events if fields[0] == mode]
    check(len(hangs) == case["hanging"], "%s: %d hangs (expected %d)"
          % (name, len(hangs), case["hanging"]))
    if hangs and mode == "empty":
        detail = lines[lines.index("hung " + FIRST) + 1] if "hung " + FIRST in lines else ""
        check("empty error" in detail and "played again" in detail,
              "%s: the report names the empty error: %s" % (name, detail))
    elif hangs:
        # The report names the command, and comes once the limit is over.
        command = "actions" if case["hang"] == ACTIONS else "quit"
        reported = [(when, line) for when, line in heard
                    if "no answer within %g s" % LIMIT in line]
        check(reported and "the WebDriver command %s got" % command in reported[0][1],
              "%s: the report names the command: %s" % (name, reported[:1]))
        waited = reported[0][0] - float(hangs[0][2]) if reported else None
        check(waited is not None and LIMIT - 1 <= waited <= LIMIT + MARGIN,
              "%s: the runner gave up %s s after the hang (limit %d s)" % (name, waited, LIMIT))
    if case["hang"] == ACTIONS and hangs and mode == "hang":
        # ... and the scenario, played again.
        detail = lines[lines.index("hung " + FIRST) + 1] if "hung " + FIRST in lines else ""
        check("limit.scn:" in detail and "WebDriver command actions" in detail
              and "played again" in detail, "%s: the report names the scenario: %s"
              % (name, detail))
    if case["hanging"] == 2:
        failed = lines[lines.index("FAIL " + FIRST) + 1] if "FAIL " + FIRST in lines else ""
        check("WebDriver command actions" in failed and "fresh browser too" in failed,
              "%s: the failure says it hung twice: %s" % (name, failed))
    if case["hanging"] == 0:
        failed = lines[lines.index("FAIL " + FIRST) + 1] if "FAIL " + FIRST in lines else ""
        check('expected W_gr "13000", got "12000"' in failed,
              "%s: the failure is the page's own: %s" % (name, failed))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=DEFAULT_SITE)
    parser.add_argument("--parser", required=True, help="the scenario-json tool")
    arguments = parser.parse_args()
    if not site_is_built(arguments.site):
        return missing(site_missing(arguments.site))
    lacking = mudatron_browsers.missing("webkit")
    if lacking:
        return missing(browser_missing("webkit", lacking))
    with tempfile.TemporaryDirectory(prefix="mudatron-limit-") as work:
        for case in CASES:
            run_case(case, arguments, work)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
