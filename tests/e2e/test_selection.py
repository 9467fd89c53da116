"""The hotkey takes the selection of the program in front without typing into it: a command
running in a terminal keeps running, and the clipboard keeps what the user put there."""

import os
import subprocess

from harness import GOOGLE_PATH, holds_for, xlib
from program_case import main
from system_case import RETURNING_USER, SystemCase, send_program

SHIFT = "\u21e7 ( Double press )"
COPY_FALLBACK = "Copy with Control+C when no selection is offered"
# How long nothing must happen after a press that must not reach the server.
QUIET = 1.5


class SelectionTest(SystemCase):
    def start_terminal(self, name):
        """An xterm running a command that prints two words and then waits for a file "go"
        before it writes "finished": only a command that was not interrupted finishes.
        Returns (window, folder)."""
        folder = os.path.join(self.session.dir, name)
        os.makedirs(folder)
        script = (f'cd "{folder}"; printf "alpha bravo\\n"; '
                  "while [ ! -e go ]; do sleep 0.05; done; echo ok > finished")
        term = self.session.launch(["xterm", "-T", "Terminal", "-geometry", "60x10+0+0",
                                    "-e", "sh", "-c", script])
        display = self.session.display
        window = display.wait_window("Terminal", pid=term.pid)
        self.focus(window)
        self.session.wait_until(lambda: os.path.exists(folder), "the command to start")
        return window, folder

    def primary(self):
        result = subprocess.run(["xclip", "-o", "-selection", "primary"], env=self.session.env,
                                capture_output=True, timeout=10)
        return result.stdout.decode() if result.returncode == 0 else None

    def select_first_word(self, window):
        """Double-clicks the terminal's first word, as a user selects it."""
        x, y, _, _ = self.session.display.geometry(window)
        for _ in range(5):
            subprocess.run(["xdotool", "mousemove", str(x + 8), str(y + 6), "click", "--repeat", "2",
                            "--delay", "60", "1"], env=self.session.env, check=True, timeout=20)
            if not holds_for(lambda: self.primary() != "alpha", 2.0):
                return
        self.fail(f"the double click did not select the first word; PRIMARY holds {self.primary()!r}")

    def finishes(self, folder):
        open(os.path.join(folder, "go"), "w").close()
        self.session.wait_until(lambda: os.path.exists(os.path.join(folder, "finished")),
                                "the command in the terminal to finish")

    def test_a_word_selected_in_a_running_terminal(self):
        app, _ = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        self.find(app, "txtVw")
        self.session.display.own_clipboard("kept on the clipboard")
        window, folder = self.start_terminal("selected")
        self.select_first_word(window)
        self.focus(window)
        self.double_press("Shift_L")
        self.wait_result(app, "[de] alpha")
        self.assertEqual([r.arg("q") for r in self.session.server.received(GOOGLE_PATH)], ["alpha"])
        self.assertEqual(self.session.display.clipboard(), "kept on the clipboard")
        self.finishes(folder)

    def test_nothing_selected_sends_nothing_and_never_interrupts(self):
        for fallback in (False, True):
            with self.subTest(copy_fallback=fallback):
                try:
                    self.session.server.requests.clear()
                    app, _ = self.start_translator(
                        dict(RETURNING_USER, **{"Short hotkeys": SHIFT, COPY_FALLBACK: fallback}))
                    self.find(app, "txtVw")
                    window, folder = self.start_terminal(f"nothing-{fallback}")
                    name = self.session.display.name
                    self.session.wait_until(lambda: xlib.selection_owner(name, "PRIMARY") == 0,
                                            "no program to own the primary selection")
                    self.double_press("Shift_L")
                    self.assertTrue(holds_for(lambda: not self.session.server.received(GOOGLE_PATH), QUIET))
                    if fallback:
                        self.session.wait_until(
                            lambda: any("terminal" in line for line in app.errors().splitlines()),
                            "the line saying why no copy was sent")
                    self.finishes(folder)
                finally:
                    self.stop_programs()

    def test_taps_sent_over_the_bus_count_as_presses(self):
        app, _ = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        self.find(app, "txtVw")

        def send_tap(key):
            return subprocess.run([send_program(), "--tap", key], env=self.session.env,
                                  capture_output=True, text=True, timeout=60)

        wrong = send_tap("Shift")
        self.assertEqual(wrong.returncode, 1)
        self.assertIn('"Shift" is not a modifier key', wrong.stderr)
        self.assertEqual(send_tap("Shift_L").returncode, 0)
        self.start_fixture("tapped twice")
        # Both taps from one small client: starting a program per tap can take longer than
        # the half second a double press allows on a loaded machine.
        tap = ["dbus-send", "--session", "--print-reply", "--dest=app.verbaloom.Verbaloom",
               "/app/verbaloom/Verbaloom", "app.verbaloom.Hotkey.Tap", "string:Shift_L"]
        # The program may learn a moment after the window manager that its window lost the
        # focus, and taps before that count for nothing, as presses in its window do: the
        # double tap is repeated until it is taken.
        for _ in range(5):
            subprocess.run(["sh", "-c", " ".join(tap) + " && " + " ".join(tap)], env=self.session.env,
                           check=True, capture_output=True, timeout=60)
            if not holds_for(lambda: not self.session.server.received(GOOGLE_PATH), 2.0):
                break
        self.wait_result(app, "[de] tapped twice")
        self.assertEqual([r.arg("q") for r in self.session.server.received(GOOGLE_PATH)], ["tapped twice"])

    def test_the_settings_window_names_the_desktop_and_offers_the_copy_fallback(self):
        app, _ = self.start_translator()
        self.open_settings(app)
        self.session.a11y.wait_find(app.pid, contains="Desktop: X11")
        box = self.find(app, "copyFallbackBox")
        self.assertNotIn("checked", box.states())
        self.click(box)
        self.session.wait_defaults(lambda d: d.get(COPY_FALLBACK) is True, "the copy fallback stored")


if __name__ == "__main__":
    main()
