"""web_scenario_only_test.py WEB_SCENARIO SCENARIO_JSON FILE

`web-scenario --only TITLE FILE`: a title that no file holds fails with its reason before any
browser (or the site) is looked for; a title that the file holds, or one written differently,
is told apart by the title exactly. The site is an empty folder, so a title found goes on to
the site's check and stops there ("skipped, missing"), never reaching a browser.
"""

import os
import subprocess
import sys
import tempfile


def first_title(path):
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.startswith("scenario "):
                return line[len("scenario "):].rstrip("\n")
    raise SystemExit("%s holds no scenario" % path)


def main():
    web_scenario, parser, scenario_file = sys.argv[1:4]
    title = first_title(scenario_file)
    environment = dict(os.environ)
    environment.pop("MUDATRON_REQUIRE_ALL", None)  # a missing site is then a skip, status 77
    # (title asked for, whether the file holds it)
    cases = [
        (title, True),
        (title.upper(), False),
        (title + " ", False),
        (title[:-1], False),
        ("no scenario has this title", False),
    ]
    failures = []
    with tempfile.TemporaryDirectory() as site:
        for asked, held in cases:
            run = subprocess.run([sys.executable, web_scenario, "--site", site, "--parser", parser,
                                  "--only", asked, scenario_file],
                                 capture_output=True, text=True, env=environment, timeout=120)
            said = run.stdout + run.stderr
            if held:
                good = run.returncode == 77 and "skipped, missing: the site" in said
            else:
                good = (run.returncode == 1 and ("FAIL %s\n" % asked) in run.stdout
                        and "no scenario of that title in " + scenario_file in run.stdout
                        and run.stdout.endswith("0 passed, 1 failed\n")
                        and "missing" not in said)
            print("%s --only %r: status %d" % ("ok" if good else "FAIL", asked, run.returncode))
            if not good:
                failures.append(asked)
                print("  " + said.replace("\n", "\n  "))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
