"""Closing the translator window hides the program; the tray icon brings it back and quits it."""

from program_case import ProgramCase, main


class TrayTest(ProgramCase):
    tray = True

    def test_close_hides_and_the_tray_brings_the_window_back(self):
        app, window = self.start_translator()
        display = self.session.display
        icon = self.session.wait_until(lambda: display.tray_icons(app.pid), "the tray icon")[0]
        display.activate(window)
        display.key("alt+F4")
        self.session.wait_until(lambda: not display.search(name="Google", pid=app.pid), "the window to hide")
        self.assertTrue(app.running())

        display.click_window(icon)
        shown = display.wait_window("Google", pid=app.pid)
        self.session.wait_until(lambda: display.active_window() == shown, "the window to take the focus")

    def test_tray_menu_quits(self):
        app, window = self.start_translator()
        display = self.session.display
        icon = self.session.wait_until(lambda: display.tray_icons(app.pid), "the tray icon")[0]
        before = set(display.search(classname="verbaloom"))
        display.click_window(icon, button=3)
        # The menu pops up as a new window of the program; Quit is its last entry.
        self.session.wait_until(lambda: set(display.search(classname="verbaloom")) - before, "the tray menu")
        display.key("Up", "Return")
        self.assertEqual(app.wait_exit(), 0)


if __name__ == "__main__":
    main()
