"""The shared frame of the end-to-end test files: one X session per file, the program's path
from the command line, and the ways a user finds the translator's parts."""

import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from harness import ConditionTimeout, Session, holds_for, version_list  # noqa: E402

PROGRAM = os.environ.get("VERBALOOM_PROGRAM")

# A returning user translating English to German, so no first-launch writes interfere.
RETURNING_USER = {
    "launchedBefore": True,
    "always top": False,
    "copy trans": False,
    "left lang full": "English",
    "right lang full": "German",
    "left lang cod": "en",
    "right lang cod": "de",
}


class SessionCase(unittest.TestCase):
    """What every end-to-end case on a session shares: a failing test shows the programs'
    logs, and every program it started stops after it."""

    session = None

    def tearDown(self):
        if not getattr(self._outcome, "success", True):
            self.session.dump_logs()
        self.stop_programs()

    def stop_programs(self):
        for program in self.session.programs:
            program.stop()
        self.session.programs.clear()


class ProgramCase(SessionCase):
    """Starts one session for the test class; each test launches the program afresh."""

    tray = False
    session = None

    @classmethod
    def setUpClass(cls):
        if not PROGRAM:
            raise unittest.SkipTest("no program given")
        cls.session = Session(program=PROGRAM, tray=cls.tray).__enter__()

    @classmethod
    def tearDownClass(cls):
        if cls.session is not None:
            cls.session.__exit__(None, None, None)

    def setUp(self):
        self.session.server.requests.clear()
        self.session.server.plist_requests = 0
        self.session.server.plist = version_list("1.2")


    # --- starting -----------------------------------------------------------------

    def start(self, settings=None, endpoints=True):
        """Writes a fresh config folder and launches the program."""
        self.session.write_defaults(settings, endpoints=endpoints)
        return self.session.launch()

    def start_translator(self, settings=RETURNING_USER):
        """Launches and waits until the translator window is up; returns (program, window id)."""
        app = self.start(settings)
        window = self.session.display.wait_window("Google", pid=app.pid)
        return app, window

    # --- what a screen reader finds -----------------------------------------------

    def find(self, app, name, **criteria):
        return self.session.a11y.wait_find(app.pid, name=name, **criteria)

    def result_text(self, app):
        return self.find(app, "txtVw").text()

    def wait_result(self, app, text):
        view = self.find(app, "txtVw")
        try:
            return self.session.wait_until(lambda: view.text() == text, f"the result view to show {text!r}")
        except ConditionTimeout as timeout:
            sent = [r.arg("q") for r in self.session.server.received()]
            raise ConditionTimeout(f"{timeout}; it shows {view.text()!r}; the server received {sent!r}") from None

    def let_google_backoff_pass(self, since):
        """After a Google request the program drops further ones for 2 s; waits that out
        (counted from a moment observed after the request completed)."""
        self.session.wait_until(lambda: time.monotonic() - since > 2.5, "the Google back-off to end")

    def close_window(self, app, window):
        """Closes the translator window as a user does (Alt+F4); it hides the program."""
        display = self.session.display
        hidden = lambda: not display.search(name="Google", pid=app.pid)  # noqa: E731
        # The key goes to whichever window has the focus, so wait for ours to have it. On a
        # loaded machine the window manager has still been seen to miss the first Alt+F4; a
        # user would press it again.
        for _ in range(3):
            display.activate(window)
            self.session.wait_until(lambda: display.active_window() == window, "the window to take the focus")
            display.key("alt+F4")
            if holds_for(lambda: not hidden(), 5.0) is False:
                break
        self.session.wait_until(hidden, "the window to hide")

    def click(self, node):
        x, y, w, h = node.extents()
        self.session.display.click(x + w // 2, y + h // 2)

    def open_settings(self, app):
        """Opens the settings window from the program's menu; returns its "always top" box."""
        item = self.session.a11y.wait_find(app.pid, contains="Settings", role="menu item")
        item.act()
        return self.find(app, "alwaysTopBox")

    def choose_language(self, app, label, typed):
        """Picks a language in the settings popup labelled `label`: a click opens its list,
        typing finds the language and Return takes it."""
        display = self.session.display
        settings = display.wait_window("Settings", pid=app.pid)
        popup = self.session.a11y.wait_find(app.pid, role="combo box", labelled=label)
        # The settings window may still be moving beside the translator when it first shows,
        # and a loaded machine has been seen to miss the click; a user would click again.
        for _ in range(3):
            display.activate(settings)
            self.session.wait_until(lambda: display.active_window() == settings, "the settings window to take the focus")
            self.click(popup)
            if holds_for(lambda: "expanded" not in popup.states(), 5.0) is False:
                break
        self.session.wait_until(lambda: "expanded" in popup.states(), f"the {label!r} popup's list to open")
        display.type(typed, delay_ms=30)
        display.key("Return")

    def alert(self, app, message):
        """The alert window showing message, once it is up."""
        return self.session.a11y.wait_find(app.pid, contains=message)


def main():
    global PROGRAM
    if len(sys.argv) > 1 and not sys.argv[1].startswith("-"):
        PROGRAM = os.path.abspath(sys.argv.pop(1))
    unittest.main(module="__main__", verbosity=2)
