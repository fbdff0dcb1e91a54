"""What the browser tests share beyond driving the page (scripts/mudatron_web.py): their
checks and their start, the three layouts the page is checked in, pictures of parts of the
screen and the contrast between colours, and Chromium's accessibility tree.

The layouts are set with the DevTools protocol's Emulation.setDeviceMetricsOverride, as a
browser lays a page out: the browser's zoom of 200 % is half the CSS width at twice the device
pixels, which a page cannot tell from a narrower window.
"""

import argparse
import base64
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "scripts"))

from mudatron_outcome import InfrastructureError, infrastructure, missing  # noqa: E402
from mudatron_web import (DEFAULT_SITE, Page, StaticServer, browser_died,  # noqa: E402
                          browser_missing, chromium_missing, no_test_surface, site_is_built,
                          site_missing, start_chromium)

problems = []


def check(condition, message):
    print(("ok " if condition else "FAIL ") + message, flush=True)
    if not condition:
        problems.append(message)


def console_errors(driver):
    """The errors on the page's console since the last look: an uncaught exception, a fault the
    model reports (it writes each as an error), the model stopping."""
    return [entry["message"] for entry in driver.get_log("browser")
            if entry["level"] == "SEVERE"]


def run(body, options=None, serve=True, chromium_for=None, **chromium):
    """The test's main: reads --site (and what OPTIONS adds to the parser), says what is
    missing when the site is not built or Chromium is not there (mudatron_outcome.missing),
    starts Chromium (with the keywords CHROMIUM of start_chromium, or those
    CHROMIUM_FOR(arguments) returns) and calls BODY(page, arguments) with a page of a fresh
    server of the site, or, without SERVE, BODY(driver, arguments) to serve what it likes.
    BODY may return an exit status of its own; else the test fails when a check did. A browser
    or driver that fails (InfrastructureError) ends the test as such when no check had failed
    before (mudatron_outcome.infrastructure), as a plain failure when one had."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", default=DEFAULT_SITE)
    if options:
        options(parser)
    arguments = parser.parse_args()
    if not site_is_built(arguments.site):
        return missing(site_missing(arguments.site))
    if serve and no_test_surface(arguments.site):
        print("FAIL " + no_test_surface(arguments.site), flush=True)
        return 1
    if chromium_missing():
        return missing(browser_missing("chromium", chromium_missing()))
    if chromium_for:
        chromium = chromium_for(arguments)
    try:
        driver = start_chromium(**chromium)
        try:
            if serve:
                with StaticServer(arguments.site) as server:
                    status = body(Page(driver, server), arguments)
            else:
                status = body(driver, arguments)
        except Exception as error:
            raise browser_died(error) or error
        finally:
            try:
                driver.quit()
            except Exception as error:
                raise browser_died(error) or error
    except InfrastructureError as error:
        print("%d problems before: %s" % (len(problems), error), flush=True)
        return 1 if problems else infrastructure(error)
    if status is not None:
        return status
    print("%d problems" % len(problems))
    return 1 if problems else 0


LAYOUTS = {
    "desktop": {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False},
    "phone": {"width": 360, "height": 740, "deviceScaleFactor": 3, "mobile": True},
    "zoom 200 %": {"width": 640, "height": 400, "deviceScaleFactor": 2, "mobile": False},
}


def set_metrics(driver, width, height, scale, mobile=False):
    driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
        "width": width, "height": height, "deviceScaleFactor": scale, "mobile": mobile})
    driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {
        "enabled": mobile, "maxTouchPoints": 5 if mobile else 1})


def set_layout(driver, name):
    metrics = LAYOUTS[name]
    set_metrics(driver, metrics["width"], metrics["height"], metrics["deviceScaleFactor"],
                metrics["mobile"])


def zoomed(width, height, zoom):
    """The metrics of a WIDTH x HEIGHT browser window at the browser's zoom ZOOM (1 = 100 %)."""
    return {"width": round(width / zoom), "height": round(height / zoom),
            "deviceScaleFactor": zoom, "mobile": False}


class Picture:
    """An RGB picture decoded from a PNG of the screen (8 bits, RGB or RGBA, not interlaced)."""

    def __init__(self, data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG")
        at, idat = 8, b""
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(
                    ">IIBBBBB", body)
                if depth != 8 or colour not in (2, 6) or interlace:
                    raise ValueError("unexpected PNG format")
                self.channels = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                idat += body
            at += 12 + length
        raw = zlib.decompress(idat)
        stride = self.width * self.channels
        n = self.channels
        rows, previous = [], bytearray(stride)
        for y in range(self.height):
            start = y * (stride + 1)
            kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            if kind == 1:
                for i in range(n, stride):
                    line[i] = (line[i] + line[i - n]) & 255
            elif kind == 2:
                for i in range(stride):
                    line[i] = (line[i] + previous[i]) & 255
            elif kind == 3:
                for i in range(stride):
                    left = line[i - n] if i >= n else 0
                    line[i] = (line[i] + (left + previous[i]) // 2) & 255
            elif kind == 4:
                for i in range(stride):
                    a = line[i - n] if i >= n else 0
                    b = previous[i]
                    c = previous[i - n] if i >= n else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc
                                          else c)) & 255
            rows.append(line)
            previous = line
        self.rows = rows

    def pixel(self, x, y):
        at = x * self.channels
        return tuple(self.rows[y][at:at + 3])


def capture(page, x, y, width, height):
    """A picture of the part of the viewport at X, Y (CSS pixels), in device pixels."""
    shot = page.cdp("Page.captureScreenshot", {
        "format": "png", "clip": {"x": x, "y": y, "width": width, "height": height, "scale": 1}})
    return Picture(base64.b64decode(shot["data"]))


def luminance(colour):
    def channel(value):
        c = value / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    r, g, b = colour
    return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b)


def contrast(one, other):
    a, b = luminance(one), luminance(other)
    return (max(a, b) + 0.05) / (min(a, b) + 0.05)


class Tree:
    """Chromium's accessibility tree of the page, as assistive technology reads it (the
    DevTools protocol's Accessibility.getFullAXTree), without the nodes it ignores."""

    def __init__(self, page):
        self.nodes = [node for node in page.cdp("Accessibility.getFullAXTree", {})["nodes"]
                      if not node.get("ignored")]
        self.by_id = {node["nodeId"]: node for node in self.nodes}

    @staticmethod
    def value(node, key):
        return (node.get(key) or {}).get("value")

    @staticmethod
    def prop(node, name):
        for entry in node.get("properties", []):
            if entry["name"] == name:
                return entry["value"].get("value")
        return None

    def role(self, role):
        return [node for node in self.nodes if self.value(node, "role") == role]

    def named(self, role, name):
        return [node for node in self.role(role) if self.value(node, "name") == name]

    def descendants(self, node):
        found = []
        for child in node.get("childIds", []):
            if child in self.by_id:
                found.append(self.by_id[child])
                found.extend(self.descendants(self.by_id[child]))
        return found
