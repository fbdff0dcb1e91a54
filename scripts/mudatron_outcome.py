"""How a test tells ./test more than pass or fail, written once for every harness of the project
(the browser tests, scripts/web-scenario, scripts/windows-scenario, the desktop tests). Plain
Python, no third-party module, so that every harness can import it whatever it lacks.

- What the machine lacks (a browser, its driver, the site, Wine, the X server): `missing(what)`
  prints it and gives exit status 77, which ctest counts as skipped, to a developer who runs a
  preset's tests alone. Under ./test, which exports MUDATRON_REQUIRE_ALL=1, it prints the same
  and gives 1: a test that cannot run fails.
- A program outside the project that did not do its part (a driver that did not answer within
  its limit, a browser that did not start or died, an X server or window manager that did not
  come up): the harness raises `InfrastructureError`; the test ends with `infrastructure(reason)`,
  which prints the line "INFRASTRUCTURE: reason" and gives exit status 75, but only when it found
  no wrong result of its own. scripts/run_tests.py runs such a test once more, if it carries the
  ctest label `outside`; never after any other failure.
- A test that played something again within itself after such a failure prints
  "REPLAYED: reason", and ./test lists it too.
- Random input: `seed()` takes the seed from MUDATRON_SEED (a number, or `random` for a new
  one) or a fixed default, so that every run of ./test plays the same input; `replay()` says
  how to play a run again.
"""

import os
import random
import shlex
import sys

REQUIRE_ALL = "MUDATRON_REQUIRE_ALL"
MISSING = "FAIL missing: "
SKIPPED = 77
INFRASTRUCTURE_STATUS = 75
INFRASTRUCTURE = "INFRASTRUCTURE: "
REPLAYED = "REPLAYED: "
SEED = "MUDATRON_SEED"
DEFAULT_SEED = 1


class InfrastructureError(Exception):
    """A program outside the project (browser, driver, Wine, X server, window manager) did not do
    its part; the message says which and how."""


def require_all():
    return os.environ.get(REQUIRE_ALL, "") not in ("", "0")


def missing(what):
    """Says that WHAT is missing and returns the exit status for it: 77 (skipped), or 1 (failed)
    when every test must run (MUDATRON_REQUIRE_ALL=1, as ./test sets it)."""
    if require_all():
        print("%s%s (every test must run here: %s=1)" % (MISSING, what, REQUIRE_ALL),
              flush=True)
        return 1
    print("skipped, missing: %s" % what, flush=True)
    return SKIPPED


def infrastructure(reason):
    """Reports that the test ended on a program outside the project, not on a wrong result, and
    returns the exit status that says so."""
    lines = str(reason).strip().splitlines() or ["(no reason given)"]
    if len(lines) > 1:
        print("\n".join(lines), flush=True)  # the whole of it, a program's output with it
    print(INFRASTRUCTURE + " ".join(lines[0].split()), flush=True)
    return INFRASTRUCTURE_STATUS


def replayed(reason):
    """Reports that the test played something again after an outside program's failure."""
    print(REPLAYED + " ".join(str(reason).split()), flush=True)


def seed(given=None):
    """The seed of a run's random input: GIVEN (a test's own option), else MUDATRON_SEED (a
    number, or `random` for a fresh one), else the fixed default."""
    text = str(given) if given is not None else os.environ.get(SEED, "")
    if text == "":
        return DEFAULT_SEED
    if text == "random":
        return random.SystemRandom().randrange(1, 2**31)
    try:
        return int(text)
    except ValueError:
        raise SystemExit("%s must be a number or `random`, not %r" % (SEED, text)) from None


def replay(argv):
    """The command line that plays a run again: ARGV as a shell reads it."""
    return shlex.join(argv)


def command_line(extra=()):
    """This process's own command line (the interpreter, the script and its arguments), with
    EXTRA options after them."""
    return [sys.executable, *sys.argv, *extra]


if __name__ == "__main__":
    # `mudatron_outcome.py missing WHAT`: a test that the build could not set up, for lack of
    # WHAT, says so (tests/CMakeLists.txt, mudatron_missing_test).
    if len(sys.argv) != 3 or sys.argv[1] != "missing":
        raise SystemExit("usage: mudatron_outcome.py missing WHAT")
    sys.exit(missing(sys.argv[2]))
