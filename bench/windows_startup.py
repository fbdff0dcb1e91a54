#!/usr/bin/python3
"""windows_startup.py [--runs N] [--probe EXE] PROGRAM [PROGRAM...]

The start-up of Windows window programs under Wine on a private X server (Xvfb with openbox),
side by side: mudatron.exe of two builds (a branch against main), or against bare-window.exe.
Each run starts one program through bench/windows/startup-probe.exe, which prints how long
after the start a window of the program was first shown and when, painted, it first answered;
the probe's whole process is timed as well. The programs take turns (A B A B ...) after one
round that is not counted, in one Wine prefix of their own (build/windows/bench-wineprefix)
whose server is kept running, so no program pays for the server's start or the prefix's
creation. Prints each program's size and the median and range of each measure, each median
against the first program's, and the median ratio to the first program's start of the same
round.

    cmake --preset windows && cmake --build --preset windows
    bench/windows_startup.py --runs 15 build/windows/src/windows/mudatron.exe \\
        ../other-tree/build/windows/src/windows/mudatron.exe
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "desktop"))

from desktop import start_window_manager, start_x_server, stop_process  # noqa: E402

BUILD = os.path.join(ROOT, "build", "windows")
WINE = "/usr/lib/wine/wine64"


def wineserver():
    for name in ("wineserver64", "wineserver"):
        path = os.path.join(os.path.dirname(WINE), name)
        if os.access(path, os.X_OK):
            return path
    raise SystemExit("windows_startup: no wineserver beside %s" % WINE)


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def measure(environment, probe, program):
    """One start of PROGRAM: {"shown": ms, "idle": ms, "process": ms}. The probe's output goes
    to a file: the services Wine starts beside the first program of a server live as long as
    the server and would hold a pipe open."""
    with tempfile.TemporaryFile() as output:
        began = time.perf_counter()
        run = subprocess.run([WINE, probe, windows_path(program)], env=environment,
                             stdin=subprocess.DEVNULL, stdout=output, stderr=subprocess.STDOUT,
                             timeout=120)
        process = 1000 * (time.perf_counter() - began)
        output.seek(0)
        text = output.read().decode(errors="replace")
    said = dict(line.split(None, 1) for line in text.splitlines() if line.strip())
    if run.returncode != 0 or "shown" not in said or "idle" not in said:
        raise SystemExit("windows_startup: %s did not come up (status %d): %s"
                         % (program, run.returncode, text))
    return {"shown": float(said["shown"]), "idle": float(said["idle"]), "process": process}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=10, help="counted starts of each (10)")
    parser.add_argument("--probe", default=os.path.join(BUILD, "bench", "windows",
                                                        "startup-probe.exe"))
    parser.add_argument("programs", nargs="+")
    arguments = parser.parse_args()
    programs = [os.path.abspath(program) for program in arguments.programs]
    for path in [arguments.probe, *programs]:
        if not os.path.exists(path):
            raise SystemExit("windows_startup: %s missing: cmake --preset windows && "
                             "cmake --build --preset windows" % path)
    for tool in ("Xvfb", "openbox", "xprop"):
        if shutil.which(tool) is None:
            raise SystemExit("windows_startup: %s missing (scripts/install-deps)" % tool)

    logs = tempfile.mkdtemp(prefix="mudatron-bench-")
    processes = []
    environment = None
    try:
        xvfb, display = start_x_server("1024x768x24", os.path.join(logs, "xvfb.log"))
        processes.append(xvfb)
        processes.append(start_window_manager(dict(os.environ, DISPLAY=display),
                                              os.path.join(logs, "openbox.log")))
        environment = dict(os.environ, WINEPREFIX=os.path.join(BUILD, "bench-wineprefix"),
                           WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
                           DISPLAY=display)
        environment.pop("WAYLAND_DISPLAY", None)
        if not os.path.exists(os.path.join(environment["WINEPREFIX"], "system.reg")):
            subprocess.run([WINE, "wineboot", "--init"], env=environment,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        subprocess.run([wineserver(), "-k"], env=environment, stderr=subprocess.DEVNULL)
        subprocess.run([wineserver(), "-w"], env=environment, stderr=subprocess.DEVNULL)
        processes.append(subprocess.Popen([wineserver(), "-f", "-p"], env=environment,
                                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        for program in programs:  # the round not counted: caches, the server's first answers
            measure(environment, arguments.probe, program)
        results = {program: [] for program in programs}
        for _ in range(arguments.runs):
            for program in programs:
                results[program].append(measure(environment, arguments.probe, program))
    finally:
        if environment is not None:
            subprocess.run([wineserver(), "-k"], env=environment, stderr=subprocess.DEVNULL)
        for process in reversed(processes):
            stop_process(process)
        shutil.rmtree(logs, ignore_errors=True)

    first = programs[0]
    print("%d starts of each, in turn; milliseconds from the start (median, min-max)"
          % arguments.runs)
    for index, program in enumerate(programs):
        print("%s  %s: %d bytes" % ("ABCDEFGHIJ"[index % 10], program, os.path.getsize(program)))
        for what in ("shown", "idle", "process"):
            values = [run[what] for run in results[program]]
            median = statistics.median(values)
            against = median / statistics.median(run[what] for run in results[first])
            # Pair by pair, each start against A's of the same round: a load that comes and
            # goes on the machine weighs on both.
            pairs = [run[what] / base[what] for run, base in zip(results[program], results[first])]
            print("   %-8s %8.1f  (%.1f-%.1f)  %.2f times A's; pair by pair %.2f (%.2f-%.2f)"
                  % (what, median, min(values), max(values), against, statistics.median(pairs),
                     min(pairs), max(pairs)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
