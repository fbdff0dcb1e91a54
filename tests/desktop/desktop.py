"""A desktop of the tests' own, to use the program as a person or a screen reader does.

A private X server (Xvfb) with a window manager (openbox), keys and clicks through xdotool,
pictures through ImageMagick, and the accessibility tree as assistive technology reads it
(AT-SPI, through pyatspi). Run the tests inside a session bus of their own
(dbus-run-session), where the accessibility bus starts on demand. Every wait polls with a
deadline instead of sleeping a fixed time, so that a loaded machine makes a test slower, not
flaky.

The X server and the window manager are programs outside the project: when one does not come
up, `InfrastructureError` says which and shows the end of its output (kept in a log file), and
`main()` ends the test with "INFRASTRUCTURE: reason" (scripts/mudatron_outcome.py) unless a
check had failed on its own.
"""

import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))
from mudatron_outcome import InfrastructureError, infrastructure  # noqa: E402

# Long enough for a sanitizer build on a busy machine; a healthy step takes well under a second.
TIMEOUT = float(os.environ.get("MUDATRON_DESKTOP_TIMEOUT", "60"))
# openbox takes a fraction of a second to manage the screen, even on a loaded machine with two
# cores; one that has not within this many seconds is stopped and started again, once.
WINDOW_MANAGER_TIMEOUT = float(os.environ.get("MUDATRON_WINDOW_MANAGER_TIMEOUT", "20"))

_atspi = None  # pyatspi, imported once the private display is set


def pyatspi():
    global _atspi
    if _atspi is None:
        import gi

        gi.require_version("Atspi", "2.0")
        import pyatspi as module

        _atspi = module
    return _atspi


def pump():
    """Delivers the accessibility events that have arrived."""
    if _atspi is None:
        return
    from gi.repository import GLib

    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_until(what, predicate, timeout=None):
    deadline = time.monotonic() + (timeout or TIMEOUT)
    while True:
        pump()
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"gave up waiting for {what}")
        time.sleep(0.05)


def _run(*argv, timeout=30):
    return subprocess.run(argv, check=True, capture_output=True, text=True, timeout=timeout).stdout


def last_lines(path, count=15):
    """The end of a program's log, indented, for a report."""
    try:
        with open(path, errors="replace") as log:
            lines = log.read().splitlines()[-count:]
    except OSError as error:
        return "  (no log: %s)" % error
    return "\n".join("  | " + line for line in lines) if lines else "  (its log is empty)"


def stop_process(process, grace=10):
    if process.poll() is None:
        process.send_signal(signal.SIGTERM)
        try:
            process.wait(grace)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def start_x_server(screen, log_path):
    """Xvfb on a free display, with a screen of SCREEN (\"1280x1024x24\"), its output in
    LOG_PATH: (the process, the display's name) once it accepts clients, which it says itself by
    writing the display's number (-displayfd)."""
    reader, writer = os.pipe()
    with open(log_path, "w") as log:
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=(writer,), stdout=log, stderr=subprocess.STDOUT)
    os.close(writer)
    number = b""
    deadline = time.monotonic() + TIMEOUT
    try:
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([reader], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(reader, 16) if ready else b""
            if not chunk:
                stop_process(xvfb)
                raise InfrastructureError("Xvfb did not start (%s)\nits output:\n%s" % (
                    "it ended, status %s" % xvfb.returncode if ready else
                    "no display after %g s" % TIMEOUT, last_lines(log_path)))
            number += chunk
    finally:
        os.close(reader)
    return xvfb, ":" + number.decode().strip()


def managing(environment):
    """Whether a window manager manages the screen of ENVIRONMENT's display, as it says itself:
    the root window's _NET_SUPPORTING_WM_CHECK names its check window (EWMH), which openbox
    sets once it has taken the screen and read its configuration."""
    found = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=environment,
                           capture_output=True, text=True, timeout=30)
    return found.returncode == 0 and "window id #" in found.stdout


def start_window_manager(environment, log_path):
    """openbox on ENVIRONMENT's display, its output in LOG_PATH; returns its process once it
    manages the screen. One that ends first, or does not manage the screen within
    WINDOW_MANAGER_TIMEOUT, is stopped and started again, once; then InfrastructureError, with
    the last lines of its output."""
    problems = []
    for attempt in (1, 2):
        with open(log_path, "a") as log:
            log.write("== openbox, start %d\n" % attempt)
            log.flush()
            started = time.monotonic()
            # --sm-disable: no session manager to look for; the configuration is the system's.
            process = subprocess.Popen(["openbox", "--sm-disable"], env=environment,
                                       stdout=log, stderr=subprocess.STDOUT)
        while True:
            if managing(environment):
                if attempt > 1:
                    print("the window manager came up at its second start, after: %s"
                          % problems[0], flush=True)
                return process
            if process.poll() is not None:
                problems.append("openbox ended (status %d) after %.1f s"
                                % (process.returncode, time.monotonic() - started))
                break
            if time.monotonic() - started > WINDOW_MANAGER_TIMEOUT:
                stop_process(process)
                problems.append("openbox did not manage the screen within %g s"
                                % WINDOW_MANAGER_TIMEOUT)
                break
            time.sleep(0.05)
        if attempt == 1:
            print("%s; its output:\n%s\nstarting it again" % (problems[-1],
                                                               last_lines(log_path)), flush=True)
    raise InfrastructureError("the window manager did not come up: %s\nits output:\n%s"
                              % ("; then ".join(problems), last_lines(log_path)))


class _Result(unittest.TextTestResult):
    """A test result that also keeps the failures of programs outside the project."""

    def __init__(self, *arguments, **keywords):
        super().__init__(*arguments, **keywords)
        self.outside = []

    def addError(self, test, error):
        super().addError(test, error)
        if issubclass(error[0], InfrastructureError):
            self.outside.append(str(error[1]).splitlines()[0])


def main():
    """Runs the unittest cases of the calling module (its __main__). A run whose only failures
    are programs outside the project (InfrastructureError: the X server, the window manager)
    ends with "INFRASTRUCTURE: ..." and status 75; any other failure with status 1."""
    runner = unittest.TextTestRunner(verbosity=2, warnings="ignore", resultclass=_Result)
    result = unittest.main(testRunner=runner, exit=False).result
    troubles = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
    if troubles == 0:
        return 0
    if len(result.outside) < troubles:
        return 1
    return infrastructure("; ".join(result.outside))


class Program:
    """The program under test, started on the desktop with its accessibility switched on."""

    def __init__(self, desktop, argv):
        self.desktop = desktop
        self.log_path = os.path.join(desktop.home, f"program-{len(desktop.programs)}.log")
        env = dict(os.environ)
        for name in ("QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE",
                     "QT_SCALE_FACTOR", "QT_FONT_DPI"):
            env.pop(name, None)
        env.update(QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1")
        # An empty folder is the program's whole PATH: whatever a test does, the program can
        # start no calculator and no document application of the machine.
        programs = os.path.join(desktop.home, "no-programs")
        os.makedirs(programs, exist_ok=True)
        env["PATH"] = programs
        with open(self.log_path, "w") as log:
            self.process = subprocess.Popen(argv, env=env, stdout=log, stderr=subprocess.STDOUT)
        self._app = None
        self._window = None

    def log(self):
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def running(self):
        return self.process.poll() is None

    def _alive(self):
        if not self.running():
            raise AssertionError(f"the program ended ({self.process.returncode}):\n{self.log()}")
        return True

    def window(self):
        """The X window of the main window, once it is mapped."""
        if self._window is None:

            def mapped():
                self._alive()
                found = subprocess.run(
                    ["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                     "--name", "Mudatron"], capture_output=True, text=True, timeout=30)
                return found.stdout.split()[0] if found.returncode == 0 and found.stdout else None

            self._window = wait_until("the main window to be mapped", mapped)
        return self._window

    def wait_active(self):
        """Waits until the window manager has given the main window the keyboard."""
        window = self.window()

        def active():
            self._alive()
            now = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                                 timeout=30)
            return now.returncode == 0 and now.stdout.strip() == window

        wait_until("the main window to be active", active)

    def app(self):
        """The program's root in the accessibility tree."""
        if self._app is None:
            desktop = pyatspi().Registry.getDesktop(0)

            def registered():
                self._alive()
                desktop.clear_cache()
                for i in range(desktop.childCount):
                    app = desktop.getChildAtIndex(i)
                    try:
                        if app is not None and app.get_process_id() == self.process.pid:
                            return app
                    except Exception:
                        continue  # an application that went away meanwhile
                return None

            self._app = wait_until("the program on the accessibility bus", registered)
        return self._app

    def wait_exit(self, timeout=None):
        deadline = time.monotonic() + (timeout or TIMEOUT)
        while self.running():
            if time.monotonic() > deadline:
                raise AssertionError("the program did not end")
            pump()
            time.sleep(0.05)
        return self.process.returncode

    def stop(self):
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Desktop:
    """Xvfb with openbox; `with Desktop(...) as desktop:` stops all it started."""

    def __init__(self, pictures=None, window_manager=True):
        self.pictures = pictures
        self.window_manager = window_manager
        self.home = tempfile.mkdtemp(prefix="mudatron-desktop-")
        self.programs = []
        self._processes = []

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.__exit__(None, None, None)
            raise
        return self

    def _start(self):
        os.environ.update(HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                          XDG_CACHE_HOME=os.path.join(self.home, ".cache"))
        xvfb, display = start_x_server("1280x1024x24", os.path.join(self.home, "xvfb.log"))
        self._processes.append(xvfb)
        os.environ["DISPLAY"] = display
        if self.window_manager:
            self._processes.append(start_window_manager(
                dict(os.environ), os.path.join(self.home, "openbox.log")))

    def __exit__(self, *exc):
        for program in self.programs:
            program.stop()
        for process in reversed(self._processes):
            stop_process(process)
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    def start(self, *argv):
        program = Program(self, list(argv))
        self.programs.append(program)
        return program

    # Input as a person gives it.
    def key(self, *keys):
        _run("xdotool", "key", "--delay", "60", *keys)

    def type(self, text):
        _run("xdotool", "type", "--delay", "60", text)

    def click(self, x, y):
        _run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")

    def click_on(self, accessible):
        """Clicks the middle of what `accessible` shows on the screen."""
        extents = accessible.queryComponent().getExtents(pyatspi().DESKTOP_COORDS)
        self.click(extents.x + extents.width // 2, extents.y + extents.height // 2)

    def picture(self, name):
        """Saves the whole screen as NAME.png among the pictures and returns its path."""
        os.makedirs(self.pictures, exist_ok=True)
        path = os.path.join(self.pictures, name + ".png")
        _run("import", "-window", "root", path, timeout=60)
        return path


def share_of_colour(picture, rgb):
    """The share of a picture's pixels that have exactly the colour `rgb`."""
    colour = "rgb({},{},{})".format(*rgb)
    out = _run("convert", picture, "-alpha", "off", "-fill", "black", "+opaque", colour, "-fill",
               "white", "-opaque", colour, "-format", "%[fx:mean]", "info:")
    return float(out)


# The accessibility tree.
def role(accessible):
    return accessible.getRoleName()


def states(accessible):
    accessible.clear_cache()
    state_set = accessible.getState()
    return {pyatspi().stateToString(s) for s in state_set.getStates()}


def children(accessible):
    return [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]


def descendants(accessible):
    for child in children(accessible):
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find(root, role_name, name=None):
    """The first object below `root` with this role (and name), or None."""
    root.clear_cache()
    for node in descendants(root):
        if role(node) == role_name and (name is None or node.name == name):
            return node
    return None


def text(accessible):
    return accessible.queryText().getText(0, -1)


class Events:
    """Records the accessibility events of some types, as a screen reader receives them."""

    def __init__(self, *types):
        self.seen = []
        self._types = types
        pyatspi().Registry.registerEventListener(self._record, *types)

    def _record(self, event):
        try:
            name, role_name = event.source.name, event.source.getRoleName()
        except Exception:
            name, role_name = None, None
        self.seen.append((event.type, role_name, name, event.detail1))

    def clear(self):
        pump()
        self.seen.clear()

    def close(self):
        pyatspi().Registry.deregisterEventListener(self._record, *self._types)

    def wait_for(self, event_type, role_name, name, detail1=None):
        def arrived():
            return any(t.startswith(event_type) and r == role_name and n == name and
                       (detail1 is None or d == detail1) for t, r, n, d in self.seen)

        wait_until(f"the event {event_type} for {role_name} {name!r} (seen: {self.seen})",
                   arrived)
