#!/usr/bin/python3
"""The user's zoom kept, in headless Chromium, with zoom set as a browser sets it: a browser
window of W x H CSS pixels at 100 % becomes W/2 x H/2 CSS pixels at twice the device pixels at
200 % (the DevTools protocol's Emulation.setDeviceMetricsOverride).

- Text: in browser windows of several sizes, the text of a field, a page tab, a menu, the hint
  strip and the banner, and of the About box, stands at least 1.8 times as tall on the screen at
  200 % as at 100 % (the em of its font in device pixels).
- Reflow: from 320 CSS pixels (1280 at 400 %) up, on every page, no sideways scrolling, every
  control within the width, every control to click or tap at least 24 CSS pixels both ways;
  the dialogs within the screen, their buttons as large.
- Where the window stands whole, it keeps its proportions.

    zoom_test.py [--site DIR]
"""

import sys

from page_checks import check, run, set_metrics, zoomed

# Browser windows at 100 %, in CSS pixels.
WINDOWS = [(1280, 800), (1920, 1080), (1366, 768), (1024, 768), (2560, 1440)]
# CSS widths the page is laid out in, from 1280 at 400 % to a wide screen.
WIDTHS = [320, 360, 412, 480, 640, 768, 800, 829, 830, 900, 1024, 1280, 1920]
TARGET = 24

# The em of each text in device pixels: its font size, times the zoom of the page's own scale,
# times the device pixels to the CSS pixel.
TEXT_SIZES = """
    const em = (node) => node ? parseFloat(getComputedStyle(node).fontSize) *
      (node.currentCSSZoom || 1) * window.devicePixelRatio : null;
    const named = {
      'the field mBar': document.getElementById('mBar'),
      'the tab Presión': document.querySelector('#tab1 span'),
      'the menu Archivo': document.getElementById('Archivo'),
      'the hint strip': document.getElementById('Label40'),
      'the banner': document.getElementById('Label22'),
      'the About box': document.getElementById('lblVersion'),
    };
    const sizes = {};
    for (const [name, node] of Object.entries(named)) sizes[name] = em(node);
    return sizes;"""


def text_sizes(page, metrics):
    set_metrics(page.driver, metrics["width"], metrics["height"], metrics["deviceScaleFactor"])
    page.open()
    sizes = {name: size for name, size in page.script(TEXT_SIZES).items() if size}
    page.script("document.getElementById('Ayuda').click();")
    page.script("document.getElementById('Acerca_de').click();")
    page.wait_idle()
    sizes.update({name: size for name, size in page.script(TEXT_SIZES).items() if size})
    page.close_dialogs()
    return sizes


def text(page):
    for width, height in WINDOWS:
        normal = text_sizes(page, zoomed(width, height, 1))
        double = text_sizes(page, zoomed(width, height, 2))
        check(len(normal) == 6 and len(double) == 6, "%dx%d: every text found" % (width, height))
        for name in normal:
            if name in double:
                ratio = double[name] / normal[name]
                check(ratio >= 1.8, "%dx%d at 200 %%: %s %.1f device px tall against %.1f at "
                      "100 %%, %.2f times" % (width, height, name, double[name], normal[name],
                                             ratio))


# Sideways scrolling, and the controls outside the width or smaller than a target, on the page
# in front and in the dialog open.
LAYOUT = """
    const width = window.innerWidth, target = arguments[0];
    const root = document.querySelector('dialog[open]') || document;
    const outside = [], small = [];
    for (const node of root.querySelectorAll('button, input, [role="tab"], a[href]')) {
      const r = node.getBoundingClientRect();
      if (r.width === 0 || r.height === 0) continue;
      const name = node.id || node.className || node.tagName;
      if (r.left < -0.5 || r.right > width + 0.5) outside.push(name);
      if (r.width < target - 0.01 || r.height < target - 0.01) {
        small.push(name + ' ' + r.width.toFixed(1) + 'x' + r.height.toFixed(1));
      }
    }
    return {scroll: document.scrollingElement.scrollWidth - width, outside, small};"""


def layout_check(page, where):
    facts = page.script(LAYOUT, TARGET)
    check(facts["scroll"] <= 0, "%s: no sideways scrolling (%d px too wide)"
          % (where, facts["scroll"]))
    check(not facts["outside"], "%s: every control within the width %s"
          % (where, facts["outside"] or ""))
    check(not facts["small"], "%s: every control %d CSS px or more both ways %s"
          % (where, TARGET, facts["small"] or ""))


def reflow(page):
    for width in WIDTHS:
        set_metrics(page.driver, width, max(400, width * 5 // 8), 1280 / width if width < 1280
                    else 1)
        page.open()
        for index in range(7):
            page.click_element("return document.getElementById(arguments[0]);", "tab%d" % index)
            page.wait_idle()
            layout_check(page, "%d px, %s" % (width, page.hook("page")))
        # A menu open, then the dialogs: the About box, a message box, a limit's.
        page.script("document.getElementById('Ayuda').click();")
        layout_check(page, "%d px, the Ayuda menu open" % width)
        page.script("document.getElementById('Acerca_de').click();")
        page.wait_idle()
        layout_check(page, "%d px, the About box" % width)
        page.close_dialogs()
        page.script("document.getElementById('Calculadora').click();")
        page.script("document.getElementById('CalculadoraW').click();")
        page.wait_idle()
        layout_check(page, "%d px, the calculator's message box" % width)
        page.close_dialogs()
        page.click_element("return document.getElementById('tab6');")
        page.click_element("return document.getElementById('Peseta');")
        page.key("Ctrl+A")
        for character in "20000000000":
            page.type_character(character)
        page.wait_idle()
        check(page.hook("openDialog") == "formmaxpeseta", "%d px: the limit dialog opens" % width)
        layout_check(page, "%d px, the limit dialog" % width)
        page.close_dialogs()


def proportions(page):
    shapes = []
    for width in (900, 1280, 1920):
        set_metrics(page.driver, width, 1000, 1)
        page.open()
        left, top, w, h = page.rect("return document.getElementById('Form1');")
        shapes.append(w / h)
    check(max(shapes) - min(shapes) < 0.01 * min(shapes),
          "the window keeps its proportions at 900, 1280 and 1920 px (%s)"
          % ", ".join("%.3f" % shape for shape in shapes))


def main(page, arguments):
    text(page)
    proportions(page)
    reflow(page)


if __name__ == "__main__":
    sys.exit(run(main))
