"""Driving the page in headless Chromium: the pieces that the browser runner
(scripts/web-scenario), the browser tests (tests/web/) and the browser benchmark
(bench/web_bench.py) share.

Everything reaches the page as a user's input would: key presses and mouse clicks go through
the DevTools protocol's Input domain, which Chromium handles exactly as events from the
keyboard and the mouse. What the page shows is read from it: field texts, carets and
selections, the focus, and through the page's `window.mudatronTest` object the model's
counters (beeps, Num Lock presses), base values and the dialogs it opened.

Every WebDriver command has a time limit (COMMAND_LIMIT, `LimitedCommands`): a driver that
does not answer one in time is taken for hung, and it and its browser are killed, rather than
waited for without end.

Uses Debian's chromium, chromium-driver and python3-selenium (4.x): `chromium` and
`chromedriver` on PATH, or the programs MUDATRON_CHROMIUM and MUDATRON_CHROMEDRIVER name.
"""

import http.server
import json
import os
import shutil
import signal
import threading
import time
import urllib.parse

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.remote.command import Command
from urllib3.exceptions import MaxRetryError, ProtocolError

from mudatron_outcome import InfrastructureError

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The site for users (build/web/site), and the one the tests load (build/web/test-site): the
# same files with the test surface, window.mudatronTest and the model's counters and faults.
SHIPPED_SITE = os.path.join(ROOT, "build", "web", "site")
DEFAULT_SITE = os.path.join(ROOT, "build", "web", "test-site")
# The site's page of each window, by the word that names the window (src/web/site/pages.json).
WINDOW_PAGES = {"conversor": "index.html", "instrumentos": "instrumentos.html"}


def site_files(site):
    """The site's files: {plain name: path} (view.js, mudatron.wasm, icons/16.png ...), from
    the list the build writes beside them (files.json), as each is served under a name with
    its content's hash."""
    with open(os.path.join(site, "files.json"), encoding="utf-8") as listing:
        files = json.load(listing)["files"]
    return {name: os.path.join(site, served) for name, served in files.items()}


def site_is_built(site):
    """Whether SITE holds a built page."""
    return os.path.exists(os.path.join(site, "files.json"))


def no_test_surface(site):
    """Why the tests cannot drive SITE, a built site without the test surface (the site for
    users), or None when it has it."""
    if "testhook.js" in site_files(site):
        return None
    return ("the site in %s has no test surface (window.mudatronTest): the tests load the test "
            "site, %s" % (site, DEFAULT_SITE))


def site_missing(site):
    """What a test that loads SITE says when it is not built (mudatron_outcome.missing)."""
    return ("the site in %s: build it with cmake --preset web && cmake --build --preset web"
            % site)


def chromium_programs():
    """The Chromium and the chromedriver the tests start: MUDATRON_CHROMIUM and
    MUDATRON_CHROMEDRIVER, else `chromium` and `chromedriver` on PATH (None where missing)."""
    found = []
    for variable, name in (("MUDATRON_CHROMIUM", "chromium"),
                           ("MUDATRON_CHROMEDRIVER", "chromedriver")):
        path = os.environ.get(variable) or shutil.which(name)
        found.append(path if path and os.access(path, os.X_OK) else None)
    return tuple(found)


def chromium_missing():
    """What the machine lacks to run Chromium under WebDriver (programs' names), or None."""
    browser, driver = chromium_programs()
    lacking = [name for name, path in (("chromium", browser), ("chromedriver", driver))
               if path is None]
    return " ".join(lacking) or None


def browser_missing(engine, lacking):
    """What a test says when the machine lacks LACKING for ENGINE."""
    return "%s for %s (scripts/install-deps installs them)" % (lacking, engine)


# Seconds one WebDriver command may take before its driver is taken for hung: on a busy machine
# with two cores a command takes well under a second, a screenshot a few. A script is given the
# time the session allows scripts on top (set_script_timeout; WebDriver's 30 s unless set), and
# starting a browser (a new session) STARTUP_TIMEOUT. MUDATRON_WEBDRIVER_LIMIT sets another
# limit (the tests of the limit itself set a short one).
COMMAND_LIMIT = float(os.environ.get("MUDATRON_WEBDRIVER_LIMIT") or 60)
# Seconds a browser may take to start: a fresh Firefox profile on a busy machine takes tens.
STARTUP_TIMEOUT = 180


class CommandHung(InfrastructureError):
    """A WebDriver command got no answer within its limit; its driver and browser have been
    killed."""

    def __init__(self, command, limit):
        super().__init__("the WebDriver command %s got no answer within %g s" % (command, limit))
        self.command = command


# What Chromium's driver says when the browser itself is gone (not a page that crashed, which
# may be the page's own fault).
BROWSER_GONE = ("chrome not reachable", "not connected to DevTools",
                "the browser has closed the connection")


def browser_died(error):
    """InfrastructureError for an ERROR that says the browser or its driver is gone (the
    driver's port refuses the connection) or broken (WebKitWebDriver, under load, now and then
    answers a command with an error that has no message at all, and then hangs: no fault of
    the page ever gives an empty error), or None for any other error."""
    text = " ".join(str(getattr(error, "msg", None) or error).split())
    if isinstance(error, WebDriverException) and any(gone in text for gone in BROWSER_GONE):
        return InfrastructureError("the browser died: " + text[:300])
    if type(error) is WebDriverException and not (getattr(error, "msg", None) or "").strip():
        return InfrastructureError("the WebDriver driver answered a command with an empty error")
    if isinstance(error, (MaxRetryError, ProtocolError, ConnectionError)):
        return InfrastructureError("the WebDriver driver died: " + text[:300])
    return None


def process_tree(root):
    """ROOT and every process it started, their own children included (read from /proc)."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as stat:
                # The parent is the second field after the name, which ends at the last ')'.
                parent = int(stat.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    tree = [root]
    for pid in tree:
        tree.extend(children.get(pid, []))
    return tree


def kill_tree(root):
    """Kills ROOT and all its descendants. Each is stopped first, so that none starts another
    or leaves one to init unseen while the tree is read again; then all are killed at once."""
    stopped = set()
    while True:
        found = [pid for pid in process_tree(root) if pid not in stopped]
        if not found:
            break
        for pid in found:
            try:
                os.kill(pid, signal.SIGSTOP)
            except ProcessLookupError:
                pass
        stopped.update(found)
    for pid in stopped:
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def describe_command(command, params):
    """A WebDriver command as a report names it: Selenium's name, and a script's beginning."""
    params = params if isinstance(params, dict) else {}
    if params.get("cmd"):  # a DevTools command through Chromium's driver
        return "%s %s" % (command, params["cmd"])
    if not isinstance(params.get("script"), str):  # setTimeouts gives a number
        return command
    text = " ".join(params["script"].split())
    return "%s (%s)" % (command, text if len(text) <= 60 else text[:57] + "...")


def run_limited(work, limit, command, on_hang):
    """WORK() done in a thread of its own, waited for LIMIT seconds: its answer or its
    exception; past the limit, ON_HANG() is called (it stops what WORK waits on) and
    CommandHung is raised, naming COMMAND."""
    outcome = {}

    def run():
        try:
            outcome["answer"] = work()
        except BaseException as error:  # handed to the caller's thread
            outcome["error"] = error

    worker = threading.Thread(target=run, daemon=True)
    worker.start()
    worker.join(limit)
    if worker.is_alive():
        on_hang()
        worker.join(10)  # what the kill ends, quietly; a thread still waiting is left behind
        raise CommandHung(command, limit)
    if "error" in outcome:
        raise outcome["error"]
    return outcome["answer"]


class LimitedCommands:
    """Put before one of Selenium's driver classes (class X(LimitedCommands, webdriver.Chrome)):
    each command waits COMMAND_LIMIT seconds at most for its answer (a script the session's
    script timeout more, a new session STARTUP_TIMEOUT). A command that gets none kills the
    driver's process and everything it started (the browser too) and raises CommandHung."""

    script_timeout = 30  # WebDriver's default, until the session sets another

    def execute(self, driver_command, params=None):
        limit = COMMAND_LIMIT
        if driver_command == Command.NEW_SESSION:
            limit = STARTUP_TIMEOUT
        elif driver_command in (Command.W3C_EXECUTE_SCRIPT, Command.W3C_EXECUTE_SCRIPT_ASYNC):
            limit += self.script_timeout
        elif driver_command == Command.SET_TIMEOUTS and "script" in (params or {}):
            self.script_timeout = params["script"] / 1000
        return run_limited(lambda: super(LimitedCommands, self).execute(driver_command, params),
                           limit, describe_command(driver_command, params), self.kill)

    def quit(self):
        # Besides its command, quitting asks the driver to shut down and waits for it to end,
        # which Selenium waits for without a limit of its own.
        run_limited(super().quit, COMMAND_LIMIT, "quit", self.kill)

    def kill(self):
        process = getattr(getattr(self, "service", None), "process", None)
        if process is not None:
            kill_tree(process.pid)


class LimitedChrome(LimitedCommands, webdriver.Chrome):
    pass


CTRL = 2
SHIFT = 8

# Named keys: DOM key, DOM code, Windows key code, text it types, modifiers.
KEYS = {
    "Backspace": ("Backspace", "Backspace", 8, "", 0),
    "Delete": ("Delete", "Delete", 46, "", 0),
    "Left": ("ArrowLeft", "ArrowLeft", 37, "", 0),
    "Right": ("ArrowRight", "ArrowRight", 39, "", 0),
    "Up": ("ArrowUp", "ArrowUp", 38, "", 0),
    "Down": ("ArrowDown", "ArrowDown", 40, "", 0),
    "Home": ("Home", "Home", 36, "", 0),
    "End": ("End", "End", 35, "", 0),
    "Enter": ("Enter", "Enter", 13, "\r", 0),
    "Escape": ("Escape", "Escape", 27, "", 0),
    "Space": (" ", "Space", 32, " ", 0),
    "Tab": ("Tab", "Tab", 9, "", 0),
    "Shift+Tab": ("Tab", "Tab", 9, "", SHIFT),
    "Shift+Right": ("ArrowRight", "ArrowRight", 39, "", SHIFT),
    "Ctrl+A": ("a", "KeyA", 65, "", CTRL),
    "Ctrl+X": ("x", "KeyX", 88, "", CTRL),
    "Ctrl+V": ("v", "KeyV", 86, "", CTRL),
    "Ctrl+Z": ("z", "KeyZ", 90, "", CTRL),
    "Ctrl+Tab": ("Tab", "Tab", 9, "", CTRL),
    "F10": ("F10", "F10", 121, "", 0),
}

# Keys that the browser takes before any page sees them.
BROWSER_KEYS = {"Ctrl+Tab"}

# Windows key codes of the punctuation a number is typed with.
PUNCTUATION = {".": (190, "Period"), ",": (188, "Comma"), "-": (189, "Minus"),
               "+": (187, "Equal"), " ": (32, "Space"), "/": (191, "Slash")}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the files of the server's folder (server.folder) with the site's types, quietly."""

    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm", ".js": "text/javascript",
        ".woff2": "font/woff2", ".webmanifest": "application/manifest+json",
    }

    def __init__(self, request, address, server):
        super().__init__(request, address, server, directory=server.folder)

    def log_message(self, *arguments):
        pass


class StaticServer:
    """The site served on 127.0.0.1 by threads of this process, on a free port; a context
    manager that stops it. HANDLER, a class whose methods come before SiteHandler's, changes
    what it answers (its requests see this server's attributes, given as SETTINGS, through
    self.server); deploy() serves another folder from then on."""

    def __init__(self, site, port=0, handler=None, **settings):
        bases = (handler, SiteHandler) if handler else (SiteHandler,)
        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", port), type("Handler", bases, {}))
        self.server.daemon_threads = True
        self.server.block_on_close = False
        self.server.folder = site
        for name, value in settings.items():
            setattr(self.server, name, value)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def deploy(self, site):
        self.server.folder = site

    def url(self, path="index.html", **query):
        address = "http://127.0.0.1:%d/%s" % (self.port, path)
        if query:
            address += "?" + urllib.parse.urlencode(query)
        return address

    def stop(self):
        self.server.shutdown()
        self.server.server_close()

    def __enter__(self):
        return self

    def __exit__(self, *exception):
        self.stop()


def wait_ready(driver, timeout=20):
    """Waits until the page of DRIVER's tab takes input (the test site's hook is there; on the
    site for users, which has none, its window is no longer busy and shows no failure): True,
    or False after TIMEOUT seconds."""
    driver.set_script_timeout(timeout + 5)
    return driver.execute_async_script("""
        const done = arguments[arguments.length - 1];
        const started = () => {
          const window_ = document.getElementById('Form1');
          return window_ !== null && !window_.hasAttribute('aria-busy') &&
            document.getElementById('failure') === null;
        };
        if (window.mudatronTest || (!document.querySelector('script[src*="testhook"]') &&
                                    started())) done(true);
        else window.addEventListener('mudatron-ready', () => done(true));
        setTimeout(() => done(false), arguments[0] * 1000);""", timeout)


def start_chromium(width=1280, height=800, mobile=False, flags=(), block_popups=False):
    browser, chromedriver = chromium_programs()
    if browser is None or chromedriver is None:
        raise RuntimeError("no Chromium to start: missing " + chromium_missing())
    options = webdriver.ChromeOptions()
    options.binary_location = browser
    if block_popups:
        # As a browser's own setting: a tab opened without the user's click is blocked.
        options.add_experimental_option("excludeSwitches", ["disable-popup-blocking"])
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu",
                     "--disable-dev-shm-usage", "--no-first-run",
                     "--disable-background-timer-throttling",
                     "--window-size=%d,%d" % (width, height), "--lang=es-ES", *flags):
        options.add_argument(argument)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    try:
        driver = LimitedChrome(service=Service(chromedriver), options=options)
    except WebDriverException as error:
        raise InfrastructureError("Chromium did not start: %s" % (
            " ".join(str(error.msg or error).split())[:300])) from None
    if mobile:
        # A phone: its screen at three device pixels to the CSS pixel, with a touch screen.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 3, "mobile": True})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {
            "enabled": True, "maxTouchPoints": 5})
    return driver


class Page:
    """One page of the site in a Chromium tab, driven by real input events."""

    BROWSER_KEYS = BROWSER_KEYS

    def __init__(self, driver, server):
        self.driver = driver
        self.server = server
        self.anchor = driver.current_window_handle

    # --- the page itself --------------------------------------------------------------------

    def alive(self):
        try:
            return self.driver.current_window_handle in self.driver.window_handles
        except WebDriverException:
            return False

    def open(self, path="index.html", **query):
        """Loads the page PATH afresh (a new main window) and waits until it takes input."""
        if not self.alive():
            self.driver.switch_to.window(self.anchor)
            self.driver.switch_to.new_window("tab")
        query.setdefault("nosw", "1")
        self.driver.get(self.server.url(path, **query))
        if not wait_ready(self.driver):
            raise RuntimeError("the page did not start: " + self.console())
        self.allow_clipboard()

    def allow_clipboard(self):
        origin = "http://127.0.0.1:%d" % self.server.port
        try:
            self.driver.execute_cdp_cmd("Browser.grantPermissions", {
                "origin": origin,
                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        except WebDriverException:
            pass

    def focused_document(self):
        return self.script("return document.hasFocus();")

    def console(self):
        try:
            return " | ".join(entry["message"] for entry in self.driver.get_log("browser"))
        except WebDriverException:
            return ""

    def hook(self, call, *arguments):
        """Calls window.mudatronTest.<call>(arguments...) and returns its answer."""
        return self.driver.execute_script(
            "return window.mudatronTest.%s(...arguments);" % call, *arguments)

    def script(self, text, *arguments):
        return self.driver.execute_script(text, *arguments)

    # --- input ------------------------------------------------------------------------------

    def cdp(self, command, parameters):
        return self.driver.execute_cdp_cmd(command, parameters)

    def key(self, name):
        key, code, keycode, text, modifiers = KEYS[name]
        if name in self.BROWSER_KEYS:
            self.dispatch_key(name)
            return
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": keycode, "nativeVirtualKeyCode": keycode,
                "modifiers": modifiers}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.cdp("Input.dispatchKeyEvent", down)
        self.cdp("Input.dispatchKeyEvent", {
            "type": "keyUp", "key": key, "code": code, "windowsVirtualKeyCode": keycode,
            "nativeVirtualKeyCode": keycode, "modifiers": modifiers})

    def dispatch_key(self, name):
        """The browser keeps this key for itself (Ctrl+Tab goes to the next browser tab) and
        no page ever receives it from the keyboard: it is handed to the focused element as the
        key event the page would get."""
        key, code, _, _, modifiers = KEYS[name]
        self.script("""
            const [key, code, ctrl, shift] = arguments;
            const target = document.activeElement || document.body;
            for (const type of ['keydown', 'keyup']) {
              target.dispatchEvent(new KeyboardEvent(type, {key, code, ctrlKey: ctrl,
                shiftKey: shift, bubbles: true, cancelable: true}));
            }""", key, code, bool(modifiers & CTRL), bool(modifiers & SHIFT))

    def type_character(self, character):
        if character.isascii() and character.isalpha():
            keycode, code = ord(character.upper()), "Key" + character.upper()
        elif character.isascii() and character.isdigit():
            keycode, code = ord(character), "Digit" + character
        else:
            keycode, code = PUNCTUATION.get(character, (0, ""))
        event = {"key": character, "code": code, "windowsVirtualKeyCode": keycode,
                 "nativeVirtualKeyCode": keycode}
        self.cdp("Input.dispatchKeyEvent", {**event, "type": "keyDown", "text": character,
                                            "unmodifiedText": character})
        self.cdp("Input.dispatchKeyEvent", {**event, "type": "keyUp"})

    # How many viewport pixels one pixel of getBoundingClientRect is, as a script of `node`.
    RECT_SCALE = "1"

    def rect(self, selector_script, *arguments):
        """The viewport rectangle of the element that the script returns."""
        return self.script("""
            const node = (() => { %s })();
            if (!node) return null;
            node.scrollIntoView({block: 'nearest', inline: 'nearest'});
            const r = node.getBoundingClientRect();
            const scale = %s;
            return [r.left * scale, r.top * scale, r.width * scale, r.height * scale];""" % (
            selector_script, self.RECT_SCALE), *arguments)

    def click_at(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.cdp("Input.dispatchMouseEvent", {"type": kind, "x": x, "y": y,
                                                  "button": "left", "clickCount": 1})

    def click_element(self, selector_script, *arguments, right_inset=None):
        where = self.rect(selector_script, *arguments)
        if where is None:
            return False
        left, top, width, height = where
        x = left + width - right_inset if right_inset is not None else left + width / 2
        self.click_at(x, top + height / 2)
        return True

    def type_into(self, caption, field, text):
        """Clicks the tab of the page CAPTION, then into FIELD, selects its text and types
        TEXT over it, key by key."""
        self.click_element("return document.getElementById(arguments[0]);",
                           "tab%d" % self.hook("pageIndex", caption))
        self.click_element("return document.getElementById(arguments[0]);", field,
                           right_inset=4)
        self.key("Ctrl+A")
        for character in text:
            self.type_character(character)

    def capture(self, clip, whole=False):
        """A PNG (base64) of the viewport's rectangle CLIP (x, y, width, height); WHOLE takes
        what lies beyond the viewport too."""
        return self.cdp("Page.captureScreenshot", {
            "clip": {**clip, "scale": 1}, "captureBeyondViewport": whole})["data"]

    def put_on_clipboard(self, text):
        """Puts text on the browser's clipboard, as copying it elsewhere would."""
        self.driver.set_script_timeout(10)
        return self.driver.execute_async_script("""
            const [text, done] = arguments;
            navigator.clipboard.writeText(text).then(() => done(true), (e) => done(String(e)));""",
                                                text)

    def wait_idle(self, timeout=5.0):
        end = time.monotonic() + timeout
        while self.hook("busy") and self.hook("openDialog") is None:
            if time.monotonic() > end:
                return False
            time.sleep(0.005)
        return True

    def close_dialogs(self, limit=50):
        """Closes every dialog that opens, with a click on its button, until the page is idle.
        Returns the names of the dialogs closed."""
        closed = []
        for _ in range(limit):
            if not self.wait_idle():
                raise RuntimeError("the page stays busy with no dialog open")
            name = self.hook("openDialog")
            if name is None:
                return closed
            closed.append(name)
            self.click_element("return document.querySelector('dialog[open] .push');")
        raise RuntimeError("dialogs keep opening")
