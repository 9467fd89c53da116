"""Closing the translator window hides the program; the tray icon brings it back and quits it."""

import unittest

from program_case import RETURNING_USER, ProgramCase, main
from harness import GOOGLE_PATH


class TrayTest(ProgramCase):
    tray = True

    def close_and_reopen_from_the_tray(self, app, window):
        display = self.session.display
        icon = self.session.wait_until(lambda: display.tray_icons(app.pid), "the tray icon")[0]
        self.close_window(app, window)
        self.assertTrue(app.running())

        display.click_window(icon)
        shown = display.wait_window("Google", pid=app.pid)
        self.session.wait_until(lambda: display.active_window() == shown, "the window to take the focus")

    def test_close_hides_and_the_tray_brings_the_window_back(self):
        self.close_and_reopen_from_the_tray(*self.start_translator())

    # Reopened right after the close, before the window system has reported the focus
    # leaving, the program must still count as having become active again.
    def test_reopened_program_watches_the_clipboard_again(self):
        app, window = self.start_translator(dict(RETURNING_USER, **{"copy trans": True}))
        self.close_and_reopen_from_the_tray(app, window)
        self.session.display.own_clipboard("Good morning")
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "Good morning")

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
