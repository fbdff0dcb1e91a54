"""The page in Firefox and in WebKit, besides Chromium (mudatron_web.py): the browser engines
that scripts/web-scenario plays the scenario files in.

Both run on a private X server (Xvfb) with a window manager (openbox), started and stopped here
with the desktop tests' own `Desktop` (tests/desktop/desktop.py), each on a display of its own,
so that runs in parallel never meet. Their input is the W3C WebDriver's input actions, which
each browser turns into events of its own keyboard and mouse:

- Firefox: Debian's firefox-esr in a fresh profile, driven over WebDriver BiDi, which Firefox
  speaks itself when started with --remote-debugging-port (no geckodriver); the protocol's
  WebSocket through python3-websockets.
- WebKit: WebKitGTK's MiniBrowser in automation mode, driven by WebKitWebDriver (Debian's
  webkit2gtk-driver) through Selenium's WebKitGTK driver.

Neither driver has a clipboard: `paste` puts the text on the X display's clipboard with xclip,
and the browser reads it there when Ctrl+V is pressed, as it would a text copied in another
program.

What an engine cannot be sent as real input is listed in its `BROWSER_KEYS` and handed to the
page as the DOM event it would get (see mudatron_web.Page.key):

- Firefox keeps Ctrl+Tab (the next browser tab) for itself: from the X keyboard the page gets
  the Ctrl key alone. (BiDi's key actions would hand it to the page, as no keyboard does.)
- WebKitGTK hands the page Ctrl+Tab from the keyboard: every step is sent as input there.
"""

import asyncio
import base64
import contextlib
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import threading
import time

from selenium import webdriver
from selenium.common.exceptions import WebDriverException

import mudatron_web
from mudatron_outcome import InfrastructureError
from mudatron_web import STARTUP_TIMEOUT, CommandHung, LimitedCommands, Page, kill_tree

sys.path.insert(0, os.path.join(mudatron_web.ROOT, "tests", "desktop"))

ENGINES = ("chromium", "firefox", "webkit")

FIREFOX = "firefox-esr"
WEBKIT_DRIVER = "WebKitWebDriver"
MINIBROWSER_GLOB = "/usr/lib/*/webkit2gtk-4.*/MiniBrowser"


def missing(engine):
    """What the machine lacks to run the page in ENGINE, or None when it has it all."""
    if engine == "chromium":
        return mudatron_web.chromium_missing()
    needed = {"firefox": [FIREFOX, "Xvfb", "openbox", "xdotool", "xprop", "xclip"],
              "webkit": [WEBKIT_DRIVER, "Xvfb", "openbox", "xdotool", "xprop", "xclip"]}[engine]
    lacking = [program for program in needed if shutil.which(program) is None]
    if engine == "firefox":
        try:
            import websockets  # noqa: F401
        except ImportError:
            lacking.append("python3-websockets")
    if engine == "webkit" and not glob.glob(MINIBROWSER_GLOB):
        lacking.append("MiniBrowser")
    return " ".join(lacking) or None


# The W3C WebDriver's values of the named keys (its "normalised key values").
W3C_KEYS = {
    "Backspace": "\ue003", "Delete": "\ue017", "Left": "\ue012", "Right": "\ue014",
    "Up": "\ue013", "Down": "\ue015", "Home": "\ue011", "End": "\ue010", "Enter": "\ue007",
    "Escape": "\ue00c", "Space": " ", "Tab": "\ue004", "F10": "\ue03a",
    "Ctrl": "\ue009", "Shift": "\ue008",
}


def key_actions(name):
    """The W3C key actions of a named key (mudatron_web.KEYS), its modifiers held around it."""
    *modifiers, key = name.split("+")
    value = W3C_KEYS.get(key, key.lower())
    held = [W3C_KEYS[modifier] for modifier in modifiers]
    return ([{"type": "keyDown", "value": m} for m in held] +
            [{"type": "keyDown", "value": value}, {"type": "keyUp", "value": value}] +
            [{"type": "keyUp", "value": m} for m in reversed(held)])


def put_on_x_clipboard(text):
    """Owns the X display's clipboard with TEXT (xclip serves it until another owner takes it
    or the display ends), as copying it in another program would. True, or what went wrong."""
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text.encode(),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True, timeout=10)
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        got = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True,
                             timeout=10)
        if got.returncode == 0 and got.stdout == text.encode():
            return True
        time.sleep(0.02)
    return "the X clipboard does not hold the text"


class W3CInputPage(Page):
    """A page driven by W3C input actions: the same player as in Chromium, through another
    driver. Subclasses send the actions (`perform`) and take pictures (`capture`)."""

    BROWSER_KEYS = set()

    def perform(self, actions):
        raise NotImplementedError

    def key(self, name):
        if name in self.BROWSER_KEYS:
            self.dispatch_key(name)
            return
        self.perform([{"type": "key", "id": "keyboard", "actions": key_actions(name)}])

    def type_character(self, character):
        self.perform([{"type": "key", "id": "keyboard", "actions": [
            {"type": "keyDown", "value": character}, {"type": "keyUp", "value": character}]}])

    def click_at(self, x, y):
        self.perform([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": [
                           {"type": "pointerMove", "x": round(x), "y": round(y),
                            "origin": "viewport", "duration": 0},
                           {"type": "pointerDown", "button": 0},
                           {"type": "pointerUp", "button": 0}]}])

    def put_on_clipboard(self, text):
        return put_on_x_clipboard(text)


# --- Firefox over WebDriver BiDi -----------------------------------------------------------

def to_local(value):
    """A Python value as a BiDi LocalValue."""
    if value is None:
        return {"type": "null"}
    if isinstance(value, bool):
        return {"type": "boolean", "value": value}
    if isinstance(value, (int, float)):
        return {"type": "number", "value": value}
    if isinstance(value, str):
        return {"type": "string", "value": value}
    if isinstance(value, (list, tuple)):
        return {"type": "array", "value": [to_local(item) for item in value]}
    if isinstance(value, dict):
        return {"type": "object", "value": [[key, to_local(item)] for key, item in value.items()]}
    raise TypeError("cannot send %r to the page" % (value,))


def from_remote(value):
    """A BiDi RemoteValue as a Python value, as Selenium gives a script's answer."""
    kind = value["type"]
    if kind in ("undefined", "null"):
        return None
    if kind == "number":
        number = value["value"]
        return float(number.replace("Infinity", "inf")) if isinstance(number, str) else number
    if kind in ("string", "boolean"):
        return value["value"]
    if kind == "array":
        return [from_remote(item) for item in value.get("value", [])]
    if kind == "object":
        return {key: from_remote(item) for key, item in value.get("value", [])}
    return {"type": kind}


class Bidi:
    """A WebDriver BiDi session over its WebSocket: one command at a time, each waited for
    mudatron_web.COMMAND_LIMIT seconds at most (or its own TIMEOUT), after which ON_HANG()
    stops the browser and CommandHung is raised; the events that arrive meanwhile are kept in
    `events`."""

    def __init__(self, address, on_hang):
        import websockets

        self.on_hang = on_hang
        self.loop = asyncio.new_event_loop()

        async def connect():
            return await websockets.connect(address, max_size=None, ping_interval=None)

        self.socket = self.loop.run_until_complete(connect())
        self.last = 0
        self.events = []

    def call(self, method, parameters=None, timeout=None):
        self.last += 1
        number = self.last

        async def exchange():
            await self.socket.send(json.dumps({"id": number, "method": method,
                                               "params": parameters or {}}))
            while True:
                message = json.loads(await self.socket.recv())
                if message.get("id") == number:
                    return message
                if "id" not in message:
                    self.events.append(message)

        limit = timeout or mudatron_web.COMMAND_LIMIT
        try:
            answer = self.loop.run_until_complete(asyncio.wait_for(exchange(), limit))
        except asyncio.TimeoutError:
            self.on_hang()
            raise CommandHung(method, limit) from None
        if answer.get("type") == "error":
            raise WebDriverException("%s: %s: %s" % (method, answer.get("error"),
                                                     answer.get("message")))
        return answer["result"]

    def close(self):
        with contextlib.suppress(Exception):
            self.loop.run_until_complete(asyncio.wait_for(self.socket.close(), 5))
        self.loop.close()


class FirefoxPage(W3CInputPage):
    """The page in a Firefox tab, driven over WebDriver BiDi."""

    BROWSER_KEYS = {"Ctrl+Tab"}

    def __init__(self, bidi, server, width, height):
        self.bidi = bidi
        self.server = server
        self.size = {"width": width, "height": height}
        self.context = self.top_context()

    def top_context(self):
        contexts = self.bidi.call("browsingContext.getTree", {"maxDepth": 0})["contexts"]
        return contexts[0]["context"] if contexts else None

    def alive(self):
        try:
            contexts = self.bidi.call("browsingContext.getTree", {"maxDepth": 0})["contexts"]
        except (WebDriverException, OSError):
            return False
        return any(context["context"] == self.context for context in contexts)

    def open(self, path="index.html", **query):
        if not self.alive():
            self.context = self.bidi.call("browsingContext.create", {"type": "tab"})["context"]
        self.bidi.call("browsingContext.setViewport", {"context": self.context,
                                                       "viewport": self.size})
        query.setdefault("nosw", "1")
        self.bidi.call("browsingContext.navigate", {
            "context": self.context, "url": self.server.url(path, **query), "wait": "complete"})
        ready = self.call_function("""() => new Promise((done) => {
            if (window.mudatronTest) done(true);
            else window.addEventListener('mudatron-ready', () => done(true));
            setTimeout(() => done(false), 20000);
          })""", [], wait=True)
        if not ready:
            raise RuntimeError("the page did not start: " + self.console())

    def console(self):
        return " | ".join(event["params"].get("text") or "" for event in self.bidi.events
                          if event.get("method") == "log.entryAdded")

    def call_function(self, declaration, arguments, wait=False):
        answer = self.bidi.call("script.callFunction", {
            "functionDeclaration": declaration, "target": {"context": self.context},
            "arguments": [to_local(argument) for argument in arguments],
            "awaitPromise": wait, "resultOwnership": "none"})
        if answer["type"] == "exception":
            details = answer["exceptionDetails"]
            raise WebDriverException("the page's script failed: %s" % details.get("text"))
        return from_remote(answer["result"])

    def script(self, text, *arguments):
        # A function body, with its arguments in `arguments`, as Selenium runs it.
        return self.call_function("function () { %s }" % text, list(arguments))

    def hook(self, call, *arguments):
        return self.script("return window.mudatronTest.%s(...arguments);" % call, *arguments)

    def perform(self, actions):
        # Every sequence releases what it pressed: nothing is left to release afterwards.
        self.bidi.call("input.performActions", {"context": self.context, "actions": actions})

    def capture(self, clip, whole=False):
        """A PNG (base64) of the viewport's rectangle CLIP (x, y, width, height)."""
        return self.bidi.call("browsingContext.captureScreenshot", {
            "context": self.context, "origin": "document" if whole else "viewport",
            "clip": {"type": "box", **{key: clip[key] for key in ("x", "y", "width", "height")}},
        })["data"]


def firefox_profile(folder):
    """A fresh profile: no first-run pages, no updates, the tests' language."""
    os.makedirs(folder)
    preferences = {
        "browser.shell.checkDefaultBrowser": False,
        "browser.startup.homepage_override.mstone": "ignore",
        "browser.aboutwelcome.enabled": False,
        "datareporting.policy.dataSubmissionEnabled": False,
        "toolkit.telemetry.reportingpolicy.firstRun": False,
        "app.update.disabledForTesting": True,
        "intl.accept_languages": "es-ES",
        # Salir closes the page's tab when the browser allows it; the window stays.
        "browser.tabs.closeWindowWithLastTab": False,
    }
    with open(os.path.join(folder, "user.js"), "w") as out:
        for name, value in preferences.items():
            out.write("user_pref(%s, %s);\n" % (json.dumps(name), json.dumps(value)))
    return folder


@contextlib.contextmanager
def firefox(desktop, server, width, height):
    profile = firefox_profile(os.path.join(desktop.home, "firefox-profile"))
    # The first page is one of the site's, so that the page, not the address bar, holds the
    # keyboard once the window is up.
    process = subprocess.Popen(
        [FIREFOX, "--new-instance", "--no-remote", "--profile", profile,
         "--remote-debugging-port", "0", server.url("index.html", nosw="1")],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
        env={**os.environ, "MOZ_CRASHREPORTER_DISABLE": "1"})
    log = []
    listening = []
    heard = threading.Event()

    def read():
        # Everything Firefox says is read, or it would stop once the pipe is full.
        for line in process.stderr:
            log.append(line)
            found = re.search(r"WebDriver BiDi listening on (ws://\S+)", line)
            if found:
                listening.append(found.group(1))
                heard.set()
        heard.set()

    threading.Thread(target=read, daemon=True).start()
    bidi = None
    try:
        if not heard.wait(STARTUP_TIMEOUT) or not listening:
            raise InfrastructureError("Firefox did not start: " + "".join(log[-20:]))
        bidi = Bidi(listening[0] + "/session", on_hang=lambda: kill_tree(process.pid))
        bidi.call("session.new", {"capabilities": {}}, timeout=STARTUP_TIMEOUT)
        bidi.call("session.subscribe", {"events": ["log.entryAdded"]})
        page = FirefoxPage(bidi, server, width, height)
        give_focus(page, desktop)
        yield page
    finally:
        hung = None
        if bidi is not None:
            try:
                bidi.call("browser.close")
            except CommandHung as error:  # the caller is told, once all is stopped
                hung = error
            except Exception:
                pass  # a browser that is gone already
            bidi.close()
        stop(process)
        if hung is not None:
            raise hung


# --- WebKit through WebKitWebDriver ------------------------------------------------------------

class LimitedWebKitGTK(LimitedCommands, webdriver.WebKitGTK):
    pass


class WebKitPage(W3CInputPage):
    """The page in WebKitGTK's MiniBrowser, driven by WebKitWebDriver through Selenium."""

    def allow_clipboard(self):
        pass  # the X display's clipboard needs no permission

    def perform(self, actions):
        from selenium.webdriver.remote.command import Command

        self.driver.execute(Command.W3C_ACTIONS, {"actions": actions})

    # WebKit lays out the page scaled by its CSS zoom (mudatron.css, Page.fitToWidth) but
    # reports the rectangles of what lies inside unscaled; the viewport's are these times the
    # zoom of the element and its ancestors.
    RECT_SCALE = """(() => {
              let zoom = 1;
              for (let at = node; at; at = at.parentElement) {
                zoom *= parseFloat(getComputedStyle(at).zoom) || 1;
              }
              return zoom;
            })()"""

    def capture(self, clip, whole=False):
        """A PNG (base64) of the viewport's rectangle CLIP, cut by ImageMagick from a picture of
        the viewport (WebKitWebDriver takes no rectangle of it nor anything beyond it)."""
        # The picture is the last frame painted: let the page paint what it now holds first.
        self.driver.execute_async_script("""
            const done = arguments[0];
            requestAnimationFrame(() => requestAnimationFrame(() => done(true)));""")
        viewport = base64.b64decode(self.driver.get_screenshot_as_base64())
        box = "%dx%d+%d+%d" % tuple(round(clip[key]) for key in ("width", "height", "x", "y"))
        cut = subprocess.run(["convert", "png:-", "-crop", box, "+repage", "png:-"],
                             input=viewport, capture_output=True, check=True, timeout=60)
        return base64.b64encode(cut.stdout).decode()


@contextlib.contextmanager
def webkit(desktop, server, width, height):
    from selenium.webdriver.webkitgtk.options import Options

    options = Options()
    options.binary_location = sorted(glob.glob(MINIBROWSER_GLOB))[-1]
    options.add_argument("--automation")
    # Painted by the processor rather than through the OpenGL that Xvfb only emulates. (Without
    # compositing, WEBKIT_DISABLE_COMPOSITING_MODE, WebKitWebDriver's screenshots never return.)
    os.environ.update(WEBKIT_SKIA_ENABLE_CPU_RENDERING="1")
    try:
        driver = LimitedWebKitGTK(executable_path=shutil.which(WEBKIT_DRIVER), options=options,
                                  service_log_path=os.path.join(desktop.home, "webkit.log"))
    except WebDriverException as error:
        raise InfrastructureError("WebKit did not start: %s" % (
            " ".join(str(error.msg or error).split())[:300])) from None
    try:
        # The window as large as makes the viewport WIDTH x HEIGHT, as Chromium's.
        driver.set_window_rect(0, 0, width, height)
        inner = driver.execute_script("return [innerWidth, innerHeight];")
        driver.set_window_rect(0, 0, 2 * width - inner[0], 2 * height - inner[1])
        page = WebKitPage(driver, server)
        driver.get(server.url("index.html", nosw="1"))
        give_focus(page, desktop)
        yield page
    finally:
        try:
            driver.quit()
        except CommandHung:
            raise  # the caller says so: the driver and browser are killed
        except Exception:
            pass  # a browser that is gone already (a scenario closed its window)


# --- both ----------------------------------------------------------------------------------

def give_focus(page, desktop):
    """Makes the browser's window the active one and its page the holder of the keyboard, then
    checks that the document has the focus: without it a browser fires no focus events, and
    the page would judge edits against a stale field (typing "2.5" would end as ".50")."""
    from desktop import wait_until

    def focused():
        window = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True,
                                timeout=30).stdout.strip()
        if not window:
            return False
        if page.focused_document():
            return True
        # The browser's own controls (an address bar) hold the keyboard: a click on the
        # window's page, below them, gives it to the page.
        geometry = page.script("return [window.mozInnerScreenX ?? -1, "
                               "window.mozInnerScreenY ?? -1, innerWidth, innerHeight];")
        if geometry[0] >= 0:
            x, y = geometry[0] + geometry[2] - 5, geometry[1] + geometry[3] - 5
            subprocess.run(["xdotool", "mousemove", "--sync", str(int(x)), str(int(y)),
                            "click", "1"], timeout=30, check=False)
        return page.focused_document()

    wait_until("the browser's page to hold the keyboard (document.hasFocus())", focused)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


@contextlib.contextmanager
def browser(engine, server, width=1280, height=800, phone=False):
    """The page of SERVER in ENGINE, at a desktop's width (or Chromium at a phone's), for as
    long as the block runs; everything started for it is stopped at its end."""
    if engine == "chromium":
        driver = (mudatron_web.start_chromium(360, 740, mobile=True) if phone
                  else mudatron_web.start_chromium(width, height))
        try:
            yield Page(driver, server)
        finally:
            driver.quit()
        return
    if phone:
        raise ValueError("a phone's screen with touch is played in Chromium only")
    from desktop import Desktop

    saved = {name: os.environ.get(name) for name in
             ("DISPLAY", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
              "WEBKIT_SKIA_ENABLE_CPU_RENDERING")}
    try:
        with Desktop() as desktop:
            os.makedirs(os.environ["XDG_CACHE_HOME"], exist_ok=True)
            start = firefox if engine == "firefox" else webkit
            with start(desktop, server, width, height) as page:
                yield page
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
