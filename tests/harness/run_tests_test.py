"""scripts/run_tests.py, the judge of ./test's ctest runs, on a small ctest project of its own:
a second run only for a test labelled `outside` whose first run named an outside program's
failure (or was cut off at its TIMEOUT), never after a wrong result, never for an unlabelled
test; skipped tests fail the run under MUDATRON_REQUIRE_ALL=1; every second run and every replay
inside a test is listed.

    run_tests_test.py
"""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(HERE, "..", "..", "scripts", "run_tests.py")

# Each test counts its runs in $RUNS/NAME; `first` is what its first run does, `later` what
# every later run does (sh). Labels, TIMEOUT and SKIP_RETURN_CODE as ctest's properties.
FAIL_NAMED = 'echo "INFRASTRUCTURE: the driver did not answer"; exit 75'
TESTS = {
    "plain.flaky": {"first": "exit 1", "later": "exit 0"},
    "outside.named": {"first": FAIL_NAMED, "later": "exit 0", "labels": "outside;browser"},
    "outside.wrong": {"first": 'echo "expected 3, got 4"; exit 1', "later": "exit 0",
                      "labels": "outside;browser"},
    "outside.twice": {"first": FAIL_NAMED, "later": FAIL_NAMED, "labels": "outside;wine"},
    "outside.hang": {"first": "sleep 60", "later": "exit 0", "labels": "outside;desktop",
                     "timeout": 3},
    "plain.hang": {"first": "sleep 60", "later": "exit 0", "timeout": 3},
    "plain.named": {"first": FAIL_NAMED, "later": "exit 0"},
    "skipped.missing": {"first": 'echo "skipped, missing: chromium"; exit 77',
                        "later": 'echo "skipped, missing: chromium"; exit 77', "skip": True},
    "outside.missing": {"first": 'echo "FAIL missing: chromium (every test must run)"; exit 1',
                        "later": "exit 0", "labels": "outside;browser"},
    "replayed": {"first": 'echo "REPLAYED: hung once, played again"; exit 0', "later": "exit 0",
                 "labels": "outside;browser"},
}

# The tests a case runs (a ctest -R), whether every test must run, then what must come out:
# the exit status, each test's number of runs, and lines the summary must hold.
CASES = [
    {"name": "a named outside failure runs again and passes",
     "tests": ["outside.named", "replayed"], "strict": True, "status": 0,
     "runs": {"outside.named": 2, "replayed": 1},
     "lines": ["second runs: 1",
               "  outside.named, passed on its second run; first run: the driver did not "
               "answer",
               "  replayed: hung once, played again"]},
    {"name": "a plain test that fails once is never run again",
     "tests": ["plain.flaky"], "strict": True, "status": 1, "runs": {"plain.flaky": 1},
     "lines": ["second runs: 0", "  plain.flaky: Failed, no second run: it drives no outside "
               "program"]},
    {"name": "a plain test naming an outside program is never run again either",
     "tests": ["plain.named"], "strict": True, "status": 1, "runs": {"plain.named": 1},
     "lines": ["second runs: 0"]},
    {"name": "a wrong result of an outside test is never run again",
     "tests": ["outside.wrong"], "strict": True, "status": 1, "runs": {"outside.wrong": 1},
     "lines": ["  outside.wrong: Failed without a named infrastructure reason: a wrong result"]},
    {"name": "a second named failure fails",
     "tests": ["outside.twice"], "strict": True, "status": 1, "runs": {"outside.twice": 2},
     "lines": ["  outside.twice: failed on its second run too (first: the driver did not "
               "answer)"]},
    {"name": "a hang cut off by ctest runs again only with the label",
     "tests": ["outside.hang", "plain.hang"], "strict": True, "status": 1,
     "runs": {"outside.hang": 2, "plain.hang": 1},
     "lines": ["  outside.hang, passed on its second run; first run: cut off at ctest's limit "
               "of 3.0 s", "  plain.hang: Timeout, no second run: it drives no outside program"]},
    {"name": "a skipped test fails the run when every test must run",
     "tests": ["skipped.missing", "outside.named"], "strict": True, "status": 1,
     "runs": {"skipped.missing": 1, "outside.named": 2},
     "lines": ["  skipped.missing: skipped, missing: chromium"]},
    {"name": "what is missing fails at once, named",
     "tests": ["outside.missing"], "strict": True, "status": 1, "runs": {"outside.missing": 1},
     "lines": ["  outside.missing: missing: chromium (every test must run)"]},
    {"name": "a skipped test is listed for a developer, who may skip",
     "tests": ["skipped.missing"], "strict": False, "status": 0, "runs": {"skipped.missing": 1},
     "lines": ["skipped: 1", "  skipped.missing: skipped, missing: chromium"]},
]

problems = []


def check(condition, message):
    print(("ok " if condition else "FAIL ") + message, flush=True)
    if not condition:
        problems.append(message)


def project(folder):
    """The ctest project of TESTS, configured in FOLDER/build."""
    lines = ["cmake_minimum_required(VERSION 3.25)", "project(fixture NONE)", "enable_testing()"]
    for name, test in TESTS.items():
        script = ('n=$(cat "$RUNS/%s" 2>/dev/null || echo 0); echo $((n + 1)) > "$RUNS/%s"; '
                  'if [ "$n" = 0 ]; then %s; else %s; fi' % (name, name, test["first"],
                                                             test["later"]))
        with open(os.path.join(folder, name + ".sh"), "w") as out:
            out.write(script + "\n")
        lines.append('add_test(NAME %s COMMAND sh "%s/%s.sh")' % (name, folder, name))
        if "labels" in test:
            lines.append('set_tests_properties(%s PROPERTIES LABELS "%s")' % (name,
                                                                               test["labels"]))
        if "timeout" in test:
            lines.append("set_tests_properties(%s PROPERTIES TIMEOUT %d)" % (name,
                                                                             test["timeout"]))
        if test.get("skip"):
            lines.append("set_tests_properties(%s PROPERTIES SKIP_RETURN_CODE 77)" % name)
    with open(os.path.join(folder, "CMakeLists.txt"), "w") as out:
        out.write("\n".join(lines) + "\n")
    build = os.path.join(folder, "build")
    subprocess.run(["cmake", "-S", folder, "-B", build], check=True, capture_output=True)
    return build


def run_case(case, build, folder):
    runs = tempfile.mkdtemp(dir=folder)
    environment = {**os.environ, "RUNS": runs}
    environment.pop("MUDATRON_REQUIRE_ALL", None)
    if case["strict"]:
        environment["MUDATRON_REQUIRE_ALL"] = "1"
    pattern = "^(%s)$" % "|".join(name.replace(".", "\\.") for name in case["tests"])
    result = subprocess.run([sys.executable, RUNNER, "--test-dir", build, "--parallel", "2",
                             "-R", pattern], env=environment, capture_output=True, text=True,
                            timeout=600)
    summary = result.stdout[result.stdout.rfind("\n== run_tests"):].splitlines()
    name = case["name"]
    check(result.returncode == case["status"], "%s: exit status %d (expected %d)\n%s"
          % (name, result.returncode, case["status"], "\n".join(summary)))
    for test, expected in case["runs"].items():
        try:
            with open(os.path.join(runs, test)) as count:
                got = int(count.read())
        except OSError:
            got = 0
        check(got == expected, "%s: %s ran %d time(s) (expected %d)" % (name, test, got,
                                                                        expected))
    for line in case["lines"]:
        check(line in summary, "%s: the summary says %r" % (name, line))


def main():
    with tempfile.TemporaryDirectory(prefix="mudatron-run-tests-") as folder:
        build = project(folder)
        for case in CASES:
            run_case(case, build, folder)
    print("%d problem(s)" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
