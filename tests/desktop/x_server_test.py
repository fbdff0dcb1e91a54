"""One visit to the program on a real X server with a window manager, keys and clicks as a
person gives them; pictures of the screen are kept at each step.

    dbus-run-session -- /usr/bin/python3 x_server_test.py PROGRAM PICTURES [unittest options]

What the window shows is read from the accessibility tree (field texts, the page in front, the
focus) and from the pictures (the flow page's green panels).
"""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
import desktop as d  # noqa: E402

PROGRAM = None
PICTURES = None
GREEN = (0, 255, 0)  # the fill of the flow page's per-hour panel


class XServerTest(unittest.TestCase):
    def test_a_visit_from_start_to_the_menu_command_that_ends_the_program(self):
        with d.Desktop(pictures=PICTURES) as desktop:
            for old in os.listdir(PICTURES) if os.path.isdir(PICTURES) else []:
                os.remove(os.path.join(PICTURES, old))
            program = desktop.start(PROGRAM)
            program.wait_active()
            app = program.app()
            frame = d.wait_until("the main window in the tree",
                                 lambda: d.find(app, "frame", "Mudatron de Unidades ZELMORA."))
            tabs = d.find(frame, "page tab list", "Páginas")
            events = d.Events("focus:")

            def field(name):
                found = d.find(frame, "text", name)
                self.assertIsNotNone(found, name)
                return found

            def shows(name, expected):
                accessible = field(name)
                d.wait_until(f"{name!r} to show {expected!r}",
                             lambda: d.text(accessible) == expected)

            def in_front():
                return [tab.name for tab in d.children(tabs) if "selected" in d.states(tab)]

            start = desktop.picture("1-start")
            self.assertLess(d.share_of_colour(start, GREEN), 0.0001)  # no panels on Presión

            # Click a field and type: the page follows.
            desktop.click_on(field("Presión en bares"))
            events.wait_for("focus:", "text", "Presión en bares")
            desktop.type("1")
            shows("Presión en pascales", "100000")
            shows("Presión en milibares", "1000")
            shows("Presión en megapascales", "0.1")
            desktop.picture("2-one-bar")

            # Beyond the limit: the alert, then Enter, then the page at zero with the focus
            # back in its field, which takes the next key.
            megapascal = field("Presión en megapascales")
            desktop.click_on(megapascal)
            events.wait_for("focus:", "text", "Presión en megapascales")
            desktop.key("ctrl+a")
            desktop.type("100000")
            events.wait_for("focus:", "push button", "Aceptar")
            d.wait_until("the alert on the screen", lambda: d.find(app, "dialog", "Error"))
            desktop.picture("3-limit-alert")
            events.clear()
            desktop.key("Return")
            events.wait_for("focus:", "text", "Presión en megapascales")
            for name in ["Presión en megapascales", "Presión en bares", "Presión en pascales",
                         "Presión en atmósferas", "Presión en pulgadas de mercurio"]:
                shows(name, "0")
            self.assertIn("focused", d.states(megapascal))
            desktop.picture("4-back-at-zero")
            desktop.type("5")
            shows("Presión en megapascales", "50")
            shows("Presión en bares", "500")

            # Back to the tab control with Shift+Tab, then the pages with its keys.
            desktop.key(*["shift+Tab"] * 5)
            events.wait_for("focus:", "page tab list", "Páginas")
            desktop.key("Right")
            d.wait_until("the flow page in front", lambda: in_front() == ["Caudal y Volumen"])
            self.assertIn("showing", d.states(field("Caudal en centímetros cúbicos por segundo")))
            flow = d.wait_until("the flow page's panels in a picture",
                                lambda: (lambda path: path if d.share_of_colour(
                                    path, GREEN) > 0.005 else None)(desktop.picture("5-flow")))
            self.assertTrue(flow)
            desktop.key("ctrl+Tab")
            d.wait_until("the velocity page in front",
                         lambda: in_front() == ["Velocidad y longitud"])
            desktop.key("Left", "Left")
            d.wait_until("the pressure page in front", lambda: in_front() == ["Presión"])
            shows("Presión en bares", "500")  # a page keeps its texts while behind

            # Archivo > Salir from the keyboard ends the program cleanly.
            desktop.key("F10")
            events.wait_for("focus:", "menu item", "Archivo")
            desktop.key("Down")
            events.wait_for("focus:", "menu item", "Salir")
            desktop.key("Return")
            self.assertEqual(program.wait_exit(), 0, program.log())
            events.close()


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    PICTURES = sys.argv.pop(1)
    sys.exit(d.main())
