#!/usr/bin/python3
"""The focus ring, as a person sees it: whatever has the keyboard focus (a page tab, a field, a
menu, a menu command, a dialog's button) shows a ring at least 2 CSS pixels wide that
contrasts 3:1 or more with what surrounds it, in the desktop layout, on a phone and at the
browser's zoom of 200 %, on each window's page (index.html, instrumentos.html).

Each control is brought to the focus with the keyboard and photographed along the four lines
that cross its edges at their middles, from 8 CSS pixels outside to its centre; then the focus
is taken away and the same lines photographed again. The ring is the first run of pixels that
the focus changed by a contrast of 3:1 or more: on every side it must be 2 CSS pixels deep or
more, and contrast 3:1 or more with the pixels just outside it and, where it does not fill
the control, just inside it.

    focus_ring_test.py [--site DIR]
"""

import sys

from page_checks import LAYOUTS, capture, check, contrast, run, set_layout

MARGIN = 8          # CSS pixels outside the control where the ring may lie
CHANGED = 3.0       # contrast between the focused and unfocused pixel that makes it the ring
# Fields on the page's face and on its panels, the darkest among them.
FIELDS = [("Presión", "mBar"), ("Caudal y Volumen", "C_m3h"), ("Unidades ingeniería", "Z_UMin"),
          ("Unidades ingeniería", "Z_SX")]


class Window:
    """A window's page: its address, the page in front at start, fields to ring (the instrument
    window's on its light and dark panels, and a result, read-only), and a limit: its page,
    field, what is typed and its dialog."""

    def __init__(self, address, first, fields, limit):
        self.address = address
        self.first = first
        self.fields = fields
        self.limit = limit


WINDOWS = [
    Window("index.html", "Presión", FIELDS,
           ("Peseta/Euro", "Peseta", "20000000000", "formmaxpeseta")),
    Window("instrumentos.html", "Termopares",
           [("Termopares", "TP_C"), ("Termopares", "mV_K"), ("Lazo 4-20 mA", "mA"),
            ("Termorresistencias", "clase_B"), ("Lazo 4-20 mA", "carga")],
           ("Lazo 4-20 mA", "L_final", "1000000000", "formlimlazo")),
]


def scans(page, rect):
    """The four lines across the control's edges, each from outside inwards, and the device
    pixels to the CSS pixel."""
    left, top, width, height = rect
    # The pictures are taken in the document's coordinates.
    scroll_x, scroll_y, ratio = page.script(
        "return [window.scrollX, window.scrollY, window.devicePixelRatio];")
    cx, cy = left + width / 2, top + height / 2
    lines = {}
    for side, (x, y, w, h, vertical, inwards) in {
            "top": (cx - 0.5, top - MARGIN, 1, MARGIN + height / 2, True, True),
            "bottom": (cx - 0.5, cy, 1, MARGIN + height / 2, True, False),
            "left": (left - MARGIN, cy - 0.5, MARGIN + width / 2, 1, False, True),
            "right": (cx, cy - 0.5, MARGIN + width / 2, 1, False, False)}.items():
        # Not above or left of the viewport.
        if x < 0:
            w, x = w + x, 0
        if y < 0:
            h, y = h + y, 0
        picture = capture(page, x + scroll_x, y + scroll_y, w, h)
        if vertical:
            pixels = [picture.pixel(picture.width // 2, row) for row in range(picture.height)]
        else:
            pixels = [picture.pixel(column, picture.height // 2)
                      for column in range(picture.width)]
        lines[side] = pixels if inwards else pixels[::-1]
    return lines, ratio


def ring_of(focused, plain, per_css):
    """The ring along one line: (depth in CSS px, contrast outside, contrast inside or None), or
    None when the focus changed nothing there."""
    changed = [contrast(a, b) >= CHANGED for a, b in zip(focused, plain)]
    if True not in changed:
        return None
    start = changed.index(True)
    end = start
    while end < len(changed) and changed[end]:
        end += 1
    # The ring's colour in the middle of its outer 2 CSS px (a filled highlight holds the
    # control's text further in).
    colour = focused[start + min(end - start, round(2 * per_css)) // 2]

    def beside(at, step):
        # The first pixel past the ring that the focus left (nearly) as it was: the edge pixels
        # that a ring at a fraction of a pixel blends are passed over.
        while 0 <= at < len(focused) and contrast(focused[at], plain[at]) > 1.15:
            at += step
        return focused[at] if 0 <= at < len(focused) else None

    outside = beside(start - 1, -1)
    inside = beside(end, 1) if end < len(changed) else None
    return ((end - start) / per_css, contrast(colour, outside) if outside else None,
            contrast(colour, inside) if inside else None)


def check_ring(page, where, what, script, *arguments):
    rect = page.rect(script, *arguments)
    if rect is None:
        check(False, "%s: %s is not on the page" % (where, what))
        return
    focused_now = page.script("return document.activeElement === (() => { %s })();" % script,
                              *arguments)
    check(focused_now, "%s: %s has the focus" % (where, what))
    # The mouse away from it, lest it show as pointed at rather than focused.
    page.cdp("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": 0, "y": 0})
    focused, per_css = scans(page, rect)
    page.script("document.activeElement.blur();")
    plain, _ = scans(page, rect)
    for side in ("top", "right", "bottom", "left"):
        ring = ring_of(focused[side], plain[side], per_css)
        if ring is None:
            check(False, "%s: %s shows no ring on its %s side" % (where, what, side))
            continue
        depth, outside, inside = ring
        check(depth >= 2 and (outside is None or outside >= 3) and
              (inside is None or inside >= 3),
              "%s: %s, %s side: a ring %.1f CSS px deep, contrast %s outside and %s inside"
              % (where, what, side, depth, "%.1f:1" % outside if outside else "-",
                 "%.1f:1" % inside if inside else "(filled)"))


def by_id(name):
    return "return document.getElementById(%r);" % name


def focus_by_keys(page, name, where):
    """Tabs through the page in front until NAME has the focus."""
    for _ in range(30):
        if page.hook("focus") == name:
            return True
        page.key("Tab")
    check(False, "%s: Tab does not reach %s" % (where, name))
    return False


def show_page(page, caption):
    page.click_element(by_id("tab%d" % page.hook("pageIndex", caption)))
    page.wait_idle()


def layout(page, where, window):
    page.open(window.address)
    where = "%s, %s" % (window.address, where)
    check_ring(page, where, "the page tab " + window.first, "return document.activeElement;")
    for caption, field in window.fields:
        show_page(page, caption)
        if focus_by_keys(page, field, where):
            check_ring(page, where, "the field " + field, by_id(field))

    show_page(page, window.first)
    page.key("F10")
    check_ring(page, where, "the menu Archivo", by_id("Archivo"))
    page.key("F10")
    for _ in range(3):
        page.key("Right")
    check_ring(page, where, "the menu Ayuda", by_id("Ayuda"))
    page.script("document.getElementById('Ayuda').focus();")
    page.key("Down")
    check_ring(page, where, "the command Acerca_de", by_id("Acerca_de"))
    page.script("document.getElementById('Acerca_de').focus();")
    page.key("Enter")
    page.wait_idle()
    check(page.hook("openDialog") == "frmAbout", "%s: the About box opens" % where)
    check_ring(page, where, "the About box's button", "return document.getElementById('cmdOK');")
    page.close_dialogs()

    page.key("F10")
    page.key("Right")
    page.key("Down")
    page.key("Enter")
    page.wait_idle()
    check(page.hook("openDialog") == "msgbox", "%s: the calculator's message box opens" % where)
    check_ring(page, where, "the message box's button",
               "return document.querySelector('dialog[open] .push');")
    page.close_dialogs()

    caption, field, text, dialog = window.limit
    show_page(page, caption)
    focus_by_keys(page, field, where)
    page.key("Ctrl+A")
    for character in text:
        page.type_character(character)
    page.wait_idle()
    check(page.hook("openDialog") == dialog, "%s: the limit's dialog %s opens" % (where, dialog))
    check_ring(page, where, "the limit dialog's button",
               "return document.querySelector('dialog[open] .push');")
    page.close_dialogs()


def options(parser):
    parser.add_argument("--layout", action="append", choices=list(LAYOUTS),
                        help="only this layout (again for more)")


def main(page, arguments):
    for name in arguments.layout or LAYOUTS:
        set_layout(page.driver, name)
        for window in WINDOWS:
            layout(page, name, window)


if __name__ == "__main__":
    sys.exit(run(main, options))
