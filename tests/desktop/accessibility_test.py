"""The window as a screen reader finds it: the accessibility tree and events over AT-SPI.

    dbus-run-session -- /usr/bin/python3 accessibility_test.py PROGRAM [unittest options]
"""

import sys
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
import desktop as d  # noqa: E402

PROGRAM = None
CAPTIONS = ["Temperatura", "Presión", "Caudal y Volumen", "Velocidad y longitud", "Peso",
            "Unidades ingeniería", "Peseta/Euro"]
FOCUS_EVENTS = ("focus:", "object:state-changed:focused", "object:state-changed:selected")


class AccessibilityTest(unittest.TestCase):
    def setUp(self):
        self.desktop = d.Desktop()
        self.desktop.__enter__()
        self.addCleanup(self.desktop.__exit__, None, None, None)
        self.program = self.desktop.start(PROGRAM)
        self.program.wait_active()
        self.app = self.program.app()
        self.events = d.Events(*FOCUS_EVENTS)
        self.addCleanup(self.events.close)
        self.frame = d.wait_until("the main window in the tree", lambda: d.find(
            self.app, "frame", "Mudatron de Unidades ZELMORA."))
        self.tabs = d.wait_until("the tab control in the tree",
                                 lambda: d.find(self.frame, "page tab list"))

    def page_tabs(self):
        return d.children(self.tabs)

    def tab(self, caption):
        return next(tab for tab in self.page_tabs() if tab.name == caption)

    def selected(self):
        return [tab.name for tab in self.page_tabs() if "selected" in d.states(tab)]

    def field(self, name):
        found = d.find(self.frame, "text", name)
        self.assertIsNotNone(found, name)
        return found

    def dialog(self, name):
        """The open dialog named `name`, once it is in the tree."""

        def opened():
            self.app.clear_cache()
            return next((window for window in d.children(self.app)
                         if d.role(window) == "dialog" and window.name == name), None)

        return d.wait_until(f"the dialog {name!r}", opened)

    def wait_closed(self, name):
        def closed():
            self.app.clear_cache()
            return all(window.name != name for window in d.children(self.app))

        d.wait_until(f"the dialog {name!r} to close", closed)

    def assert_reads(self, dialog, *texts):
        read = [node.name for node in d.descendants(dialog) if d.role(node) == "label"]
        for expected in texts:
            self.assertIn(expected, read)

    def press_tab_action(self, caption):
        action = self.tab(caption).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        self.assertIn("Press", names)
        action.doAction(names.index("Press"))

    def test_the_tab_control_is_a_list_of_seven_page_tabs_named_by_their_captions(self):
        self.assertEqual(self.tabs.name, "Páginas")
        tabs = self.page_tabs()
        self.assertEqual([d.role(tab) for tab in tabs], ["page tab"] * 7)
        self.assertEqual([tab.name for tab in tabs], CAPTIONS)
        self.assertEqual(self.selected(), ["Presión"])
        # The control holds the focus at start, and its selected tab is the one read.
        self.assertIn("focused", d.states(self.tabs))
        self.assertEqual([tab.name for tab in tabs if "focused" in d.states(tab)], ["Presión"])
        for tab in tabs:
            panes = d.children(tab)
            self.assertEqual([d.role(pane) for pane in panes], ["panel"], tab.name)
            self.assertEqual("showing" in d.states(panes[0]), tab.name == "Presión", tab.name)
            self.assertEqual(panes[0].parent, tab)
        # Each tab's pane holds that page's fields.
        pressure = d.children(self.tab("Presión"))[0]
        self.assertIsNotNone(d.find(pressure, "text", "Presión en milibares"))
        self.assertIsNone(d.find(pressure, "text", "Peso en gramos"))

    def test_a_tab_action_brings_its_page_to_the_front_and_is_announced(self):
        previous = "Presión"
        for caption in ["Peso", "Temperatura", "Peseta/Euro"]:
            self.events.clear()
            self.press_tab_action(caption)
            d.wait_until(f"{caption} selected alone", lambda: self.selected() == [caption])
            self.events.wait_for("object:state-changed:selected", "page tab", caption, 1)
            self.events.wait_for("object:state-changed:selected", "page tab", previous, 0)
            self.events.wait_for("focus:", "page tab", caption)
            for tab in self.page_tabs():
                pane = d.children(tab)[0]
                self.assertEqual("showing" in d.states(pane), tab.name == caption, tab.name)
            previous = caption
        euro = self.field("Importe en euros")
        self.assertIn("showing", d.states(euro))

    def test_the_keys_of_the_tab_control_are_announced_as_page_tabs(self):
        self.events.clear()
        self.desktop.key("Right")
        d.wait_until("the flow page selected", lambda: self.selected() == ["Caudal y Volumen"])
        self.events.wait_for("focus:", "page tab", "Caudal y Volumen")
        self.desktop.key("ctrl+Tab")
        d.wait_until("the velocity page selected",
                     lambda: self.selected() == ["Velocidad y longitud"])
        self.events.wait_for("focus:", "page tab", "Velocidad y longitud")

    def test_the_focused_field_is_reported(self):
        self.desktop.key("Tab")
        self.events.wait_for("focus:", "text", "Presión en milibares")
        self.assertIn("focused", d.states(self.field("Presión en milibares")))
        self.assertNotIn("focused", d.states(self.tabs))
        megapascal = self.field("Presión en megapascales")
        self.desktop.click_on(megapascal)
        self.events.wait_for("focus:", "text", "Presión en megapascales")
        self.assertIn("focused", d.states(megapascal))

    def test_a_limit_alert_is_a_dialog_read_out_and_the_focus_comes_back_to_its_field(self):
        megapascal = self.field("Presión en megapascales")
        self.desktop.click_on(megapascal)
        self.events.wait_for("focus:", "text", "Presión en megapascales")
        self.desktop.type("100000")
        alert = self.dialog("Error")
        self.assert_reads(alert, "Ha sobrepasado el número mayor que puede convertir este "
                                 "programa,   99999.9999 MPa")
        self.events.wait_for("focus:", "push button", "Aceptar")
        self.assertIn("focused", d.states(d.find(alert, "push button", "Aceptar")))
        # The window behind takes no input while the dialog is open, not from a tab's action
        # either.
        self.press_tab_action("Peso")
        self.assertEqual(self.selected(), ["Presión"])
        self.events.clear()
        self.desktop.key("Return")
        self.wait_closed("Error")
        self.events.wait_for("focus:", "text", "Presión en megapascales")
        self.assertIn("focused", d.states(megapascal))
        for name in ["Presión en megapascales", "Presión en bares", "Presión en pascales"]:
            self.assertEqual(d.text(self.field(name)), "0", name)

    def assert_logo_named_and_no_shapes(self, root, where):
        nodes = list(d.descendants(root))
        images = [node for node in nodes if d.role(node) == "image"]
        self.assertEqual([image.name for image in images], ["Logotipo de ZELMORA"], where)
        # The panels and lines are drawn for looks: no unnamed box stands for them.
        unnamed = [d.role(node) for node in nodes
                   if d.role(node) in ("filler", "panel", "unknown") and not node.name]
        self.assertEqual(unnamed, [], where)

    def test_the_logo_is_named_and_the_shapes_are_not_in_the_tree(self):
        # Unidades ingeniería draws panels and lines; Presión has only its logo and texts.
        for caption in ["Presión", "Unidades ingeniería"]:
            if caption != "Presión":
                self.press_tab_action(caption)
                d.wait_until(f"{caption} selected", lambda: self.selected() == [caption])
                self.app.clear_cache()
            pane = d.children(self.tab(caption))[0]
            d.wait_until(f"the controls of {caption}", lambda: d.find(pane, "text") is not None)
            self.assert_logo_named_and_no_shapes(pane, caption)

    def test_the_about_box_is_a_dialog_read_out(self):
        # F10 opens the menu bar; the last menu is Ayuda, whose one command is Acerca_de.
        self.desktop.key("F10")
        self.events.wait_for("focus:", "menu item", "Archivo")
        self.desktop.key("Left")
        self.events.wait_for("focus:", "menu item", "Ayuda")
        self.desktop.key("Down")
        self.events.wait_for("focus:", "menu item", "Acerca_de")
        self.desktop.key("Return")
        about = self.dialog("Acerca de Mudatron de unidades de ingeniería")
        self.assert_reads(about, "Mudatron de unidades de ingeniería", "Versión 1.0.1",
                          "Queremos facilitar nuestro trabajo y el de nuestros clientes")
        self.assert_logo_named_and_no_shapes(about, "Acerca de")
        self.events.wait_for("focus:", "push button", "Aceptar")
        self.events.clear()
        self.desktop.key("Escape")
        self.wait_closed("Acerca de Mudatron de unidades de ingeniería")
        self.events.wait_for("focus:", "page tab list", "Páginas")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    sys.exit(d.main())
