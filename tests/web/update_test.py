#!/usr/bin/python3
"""The page kept offline by its service worker, through updates and bad networks, in headless
Chromium. The site is served as a web host serves it (every file with Cache-Control:
max-age=600, as GitHub Pages sends, so the browser's HTTP cache holds the old version's files
when the new one comes), each case on an address of its own; without the network, the HTTP
cache is emptied first, as its copies are stale days later:

- an update: version 1 open in a tab, version 2 put on the server. The open tab keeps working
  on version 1's files, and its offline copy stays; a tab opened then runs version 2 whole;
  once the version 1 tabs are closed, version 2's cache is the only one, and the page runs
  version 2 with the server gone. No page ever loads a file of the other version.
- a precache that fails halfway (version 2's module cut off in the middle): version 2's worker
  is not installed, its files are not kept, and version 1 still works with the server gone.
- a server that takes connections and never answers: the page comes from the cache within
  the worker's time limit (3 s), and works;
- a host that sends index.html on to ./: the page loads through the service worker by either
  address.

Version 2 is made from the built site: its files under their plain names again, the module
with a custom section more and view.js with a line more (which marks the page as version 2),
put together by the build's own make_site.py as version 9.9.9.9.

    update_test.py [--site DIR]
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "scripts"))

from mudatron_web import Page, StaticServer, wait_ready  # noqa: E402
from page_checks import check, run  # noqa: E402
from selenium.common.exceptions import TimeoutException  # noqa: E402

NEW_VERSION = "9.9.9.9"
MARK = b"\nwindow.mudatronSiteMark = 'version 2';\n"
NETWORK_WAIT = 3.0  # the service worker's time limit (sw.js.in)
TEXT = (".js", ".css", ".webmanifest", ".html")


class HostHandler:
    """A host's answers (Host): the site's files, kept by the browser for 10 minutes."""

    def end_headers(self):
        self.send_header("Cache-Control", "max-age=600")
        super().end_headers()

    def do_GET(self):
        if self.server.hanging:
            self.server.released.wait()
            self.close_connection = True
            return
        path = self.path.split("?")[0].lstrip("/")
        if path == "index.html" and self.server.redirect_index:
            self.send_response(301)
            self.send_header("Location", "./")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if path in self.server.cut:
            with open(os.path.join(self.server.folder, path), "rb") as data:
                whole = data.read()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Length", str(len(whole)))
            self.end_headers()
            self.wfile.write(whole[:len(whole) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()


def _setting(name):
    """A setting of the host, which its requests read from the HTTP server."""
    return property(lambda self: getattr(self.server, name),
                    lambda self, value: setattr(self.server, name, value))


class Host(StaticServer):
    """One version of the site at a time on 127.0.0.1 (deploy() puts another in its place);
    it can cut a file off halfway (cut), take connections and never answer (hanging), or send
    index.html on to ./ (redirect_index)."""

    cut = _setting("cut")
    hanging = _setting("hanging")
    redirect_index = _setting("redirect_index")

    def __init__(self, folder):
        super().__init__(folder, handler=HostHandler, cut=set(), hanging=False,
                         redirect_index=False, released=threading.Event())

    def stop(self):
        self.server.released.set()
        super().stop()


# --- the two versions ------------------------------------------------------------------------

def served_names(site):
    """The files of a version as the page asks for them."""
    listing = os.path.join(site, "files.json")
    if os.path.exists(listing):
        with open(listing, encoding="utf-8") as data:
            return set(json.load(data)["files"].values())
    names = set()
    for folder, _, files in os.walk(site):
        for name in files:
            names.add(os.path.relpath(os.path.join(folder, name), site).replace(os.sep, "/"))
    return names


def cache_name(site, version):
    listing = os.path.join(site, "files.json")
    if os.path.exists(listing):
        with open(listing, encoding="utf-8") as data:
            return json.load(data)["cache"]
    return "mudatron-" + version


def with_section(module):
    """The module with one more custom section: valid, and of other content."""
    name, payload = b"mudatron-test", b"version 2"
    body = bytes([len(name)]) + name + payload
    return module + bytes([0, len(body)]) + body


def new_version(site, folder):
    """Version 2 of SITE in FOLDER/site; returns its version string."""
    out = os.path.join(folder, "site")
    listing = os.path.join(site, "files.json")
    if not os.path.exists(listing):
        # A site of plain names: the version is in its worker's cache name.
        shutil.copytree(site, out)
        with open(os.path.join(out, "sw.js"), encoding="utf-8") as data:
            worker = data.read()
        with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as data:
            data.write(worker.replace("mudatron-1.0.0.1", "mudatron-" + NEW_VERSION))
        for name, change in (("view.js", lambda data: data + MARK),
                             ("mudatron.wasm", with_section)):
            with open(os.path.join(out, name), "rb") as data:
                changed = change(data.read())
            with open(os.path.join(out, name), "wb") as data:
                data.write(changed)
        return NEW_VERSION
    with open(listing, encoding="utf-8") as data:
        files = json.load(data)["files"]
    plain = {served: name for name, served in files.items() if served != name}
    parts = os.path.join(folder, "parts")
    for name, served in files.items():
        if name == "sw.js":
            continue
        with open(os.path.join(site, served), "rb") as data:
            content = data.read()
        if name.endswith(TEXT):
            text = content.decode("utf-8")
            for hashed, original in plain.items():
                text = text.replace(hashed, original)
            content = text.encode("utf-8")
        if name == "view.js":
            content += MARK
        if name == "mudatron.wasm":
            content = with_section(content)
        os.makedirs(os.path.dirname(os.path.join(parts, name)), exist_ok=True)
        with open(os.path.join(parts, name), "wb") as data:
            data.write(content)
    subprocess.run([sys.executable, os.path.join(ROOT, "src", "web", "make_site.py"),
                    "--out", out, "--version", NEW_VERSION,
                    "--worker", os.path.join(ROOT, "src", "web", "site", "sw.js.in"), parts],
                   check=True)
    return NEW_VERSION


# --- the page --------------------------------------------------------------------------------

def load(driver, url, timeout=20):
    """Navigates (with the service worker) and waits until the page takes input."""
    driver.set_page_load_timeout(timeout)
    driver.get(url)
    return wait_ready(driver, timeout)


def forget_http_cache(driver):
    """Empties the browser's HTTP cache, as days later, when its copies have gone stale: what
    the page gets then without the network is what its service worker kept."""
    driver.execute_cdp_cmd("Network.clearBrowserCache", {})


def worker_state(driver, timeout=20):
    """Once the page's worker has settled: the caches, and which worker controls the page."""
    driver.set_script_timeout(timeout + 5)
    return driver.execute_async_script("""
        const [timeout, done] = arguments;
        setTimeout(() => done('the service worker did not settle'), timeout * 1000);
        (async () => {
          const registration = await navigator.serviceWorker.ready;
          while (!navigator.serviceWorker.controller || registration.installing) {
            await new Promise((resolve) => setTimeout(resolve, 50));
          }
          done({caches: (await caches.keys()).sort(), waiting: Boolean(registration.waiting)});
        })();""", timeout)


def wait_for_caches(driver, expected, timeout=20):
    end = time.monotonic() + timeout
    names = None
    while time.monotonic() < end:
        names = driver.execute_async_script(
            "const done = arguments[0]; caches.keys().then((n) => done(n.sort()));")
        if names == expected:
            break
        time.sleep(0.2)
    return names


def loaded_files(driver, host):
    """The site's files the page has loaded, by the names it asked for."""
    loaded = driver.execute_script("""
        return performance.getEntriesByType('resource').map((entry) => entry.name);""")
    prefix = "http://127.0.0.1:%d/" % host.port
    return {name[len(prefix):].split("?")[0] for name in loaded if name.startswith(prefix)}


def version_of(driver, host, files):
    """Which version the page runs (its view's mark), and the files it loaded that are not of
    the version's files."""
    mark = driver.execute_script("return window.mudatronSiteMark || 'version 1';")
    return mark, sorted(loaded_files(driver, host) - files - {"sw.js"})


def converts(driver, host):
    page = Page(driver, host)
    page.type_into("Peseta/Euro", "Euro", "5")
    page.wait_idle()
    return page.hook("text", "Peseta") == "831.93"


def expect_version(driver, host, files, version, where):
    mark, strangers = version_of(driver, host, files)
    check(mark == version, "%s: the page runs %s (%s)" % (where, version, mark))
    check(not strangers, "%s: every file it loaded is one of %s's (others: %s)"
          % (where, version, strangers))


# --- the cases -------------------------------------------------------------------------------

def update(driver, site, second, version):
    old_files, new_files = served_names(site), served_names(second)
    old_cache, new_cache = cache_name(site, "1.0.0.1"), cache_name(second, version)
    host = Host(site)
    try:
        first_tab = driver.current_window_handle
        check(load(driver, host.url()), "update: version 1 starts")
        state = worker_state(driver)
        check(isinstance(state, dict) and state["caches"] == [old_cache],
              "update: version 1 kept in %s (%s)" % (old_cache, state))
        expect_version(driver, host, old_files, "version 1", "update, the first tab")
        plain = sorted(name for name in loaded_files(driver, host)
                       if not re.search(r"\.[0-9a-f]{10}\.[a-z0-9]+$", name))
        check(not plain, "update: every file the page loads has its content's hash in its name "
              "(not: %s)" % plain)

        host.deploy(second)
        driver.switch_to.new_window("tab")
        second_tab = driver.current_window_handle
        check(load(driver, host.url()), "update: a tab opened after the update starts")
        expect_version(driver, host, new_files, "version 2", "update, a tab opened after it")
        state = worker_state(driver)
        names = wait_for_caches(driver, sorted([old_cache, new_cache]))
        check(names == sorted([old_cache, new_cache]),
              "update: version 2 kept beside version 1 while version 1's tab is open (%s)"
              % names)

        driver.switch_to.window(first_tab)
        check(converts(driver, host), "update: the first tab still converts")
        expect_version(driver, host, old_files, "version 1", "update, the first tab after it")

        driver.switch_to.new_window("tab")
        driver.get("about:blank")
        blank = driver.current_window_handle
        for handle in (first_tab, second_tab):
            driver.switch_to.window(handle)
            driver.close()
        driver.switch_to.window(blank)
        time.sleep(1)
        check(load(driver, host.url()), "update: the page starts once the old tabs are closed")
        names = wait_for_caches(driver, [new_cache])
        check(names == [new_cache], "update: then version 2's cache alone (%s)" % names)
        expect_version(driver, host, new_files, "version 2", "update, the next load")

        host.stop()
        forget_http_cache(driver)
        check(load(driver, host.url()), "update: with the server gone the page starts")
        expect_version(driver, host, new_files, "version 2", "update, offline")
        check(converts(driver, host), "update: offline, version 2 converts")
    finally:
        host.stop()


def failing_precache(driver, site, second):
    old_cache = cache_name(site, "1.0.0.1")
    host = Host(site)
    try:
        check(load(driver, host.url()), "failing precache: version 1 starts")
        state = worker_state(driver)
        check(isinstance(state, dict) and state["caches"] == [old_cache],
              "failing precache: version 1 kept (%s)" % state)

        host.deploy(second)
        module = [name for name in served_names(second)
                  if name.startswith("mudatron") and name.endswith(".wasm")]
        host.cut = set(module)
        driver.set_script_timeout(40)
        outcome = driver.execute_async_script("""
            const done = arguments[0];
            setTimeout(() => done('no answer in 30 s'), 30000);
            (async () => {
              const registration = await navigator.serviceWorker.ready;
              await registration.update().catch(() => null);
              const worker = registration.installing || registration.waiting;
              let state = worker ? worker.state : 'none';
              while (worker && state !== 'redundant' && state !== 'installed' &&
                     state !== 'activated') {
                await new Promise((resolve) => setTimeout(resolve, 50));
                state = worker.state;
              }
              done({state, caches: (await caches.keys()).sort(),
                    active: registration.active && registration.active.state});
            })();""")
        check(isinstance(outcome, dict) and outcome["state"] == "redundant",
              "failing precache: version 2's worker is not installed (%s)" % outcome)
        check(isinstance(outcome, dict) and outcome["caches"] == [old_cache],
              "failing precache: version 1's cache alone remains (%s)" % outcome)

        host.stop()
        forget_http_cache(driver)
        check(load(driver, host.url()), "failing precache: with the server gone the page starts")
        expect_version(driver, host, served_names(site), "version 1", "failing precache, offline")
        check(converts(driver, host), "failing precache: offline, version 1 converts")
    finally:
        host.stop()


def hanging_server(driver, site):
    host = Host(site)
    try:
        check(load(driver, host.url()), "hanging server: the page starts")
        state = worker_state(driver)
        check(isinstance(state, dict), "hanging server: the site kept (%s)" % state)
        host.hanging = True
        forget_http_cache(driver)
        started = time.monotonic()
        try:
            ready = load(driver, host.url(), timeout=15)
        except TimeoutException:
            ready = False
        elapsed = time.monotonic() - started
        limit = NETWORK_WAIT + 3
        check(ready and elapsed <= limit,
              "hanging server: the kept page ready within %.0f s (%s after %.1f s)"
              % (limit, "ready" if ready else "not ready", elapsed))
        if ready:
            check(converts(driver, host), "hanging server: the kept page converts")
    finally:
        host.stop()


def redirecting_host(driver, site):
    host = Host(site)
    host.redirect_index = True
    try:
        check(load(driver, host.url("")), "a host that sends index.html on to ./: the page starts")
        state = worker_state(driver)
        check(isinstance(state, dict), "redirecting host: the site kept (%s)" % state)
        check(load(driver, host.url("index.html")),
              "redirecting host: index.html, through the service worker, starts too")
    finally:
        host.stop()


def body(driver, arguments):
    with tempfile.TemporaryDirectory() as folder:
        version = new_version(arguments.site, folder)
        second = os.path.join(folder, "site")
        update(driver, arguments.site, second, version)
        driver.switch_to.new_window("tab")
        failing_precache(driver, arguments.site, second)
        hanging_server(driver, arguments.site)
        redirecting_host(driver, arguments.site)


if __name__ == "__main__":
    sys.exit(run(body, serve=False))
