"""The hotkey and the clipboard watch on a native Wayland desktop: a headless sway, whose
release binding reports the taps of the chosen key, and whose data-control protocol shows
the selection and the clipboard of other programs to the unfocused translator."""

import os
import program_case
from compositor_case import CompositorCase
from harness import GOOGLE_PATH, holds_for, wait_until
from harness.sway import SwaySession, missing_tools
from program_case import RETURNING_USER, main
from system_case import _built, fixture_program, send_program

SHIFT = "\u21e7 ( Double press )"
BACKEND_LINE = "verbaloom: desktop backend: Wayland (data-control, sway IPC)"
OURS = "app.verbaloom.Verbaloom"
QUIET = 1.5


class WaylandTest(CompositorCase):
    backend_line = BACKEND_LINE
    missing_tools = staticmethod(missing_tools)
    make_session = SwaySession

    def start_translator(self, settings):
        app = self.launch_translator(settings)
        wait_until(lambda: OURS in self.session.app_ids(), "the translator window")
        return app

    def start_fixture(self, text):
        """A Qt program on the Wayland platform, in front."""
        self.session.launch([fixture_program(), text])
        wait_until(lambda: self.session.focused_app() not in (None, OURS), "the fixture to take the focus")

    def paste(self, *options):
        result = self.session.run(["wl-paste", "--no-newline", *options])
        return result.stdout.decode() if result.returncode == 0 else None

    def copy(self, text, *options):
        self.assertEqual(self.session.run(["wl-copy", *options, text], capture=False).returncode, 0)

    def sent(self):
        return [r.arg("q") for r in self.session.server.received(GOOGLE_PATH)]

    def our_windows(self):
        """Each window of the translator: whether it floats."""
        found, stack = [], [(self.session.tree(), False)]
        while stack:
            node, floating = stack.pop()
            if node.get("app_id") == OURS:
                found.append(floating or node.get("type") == "floating_con")
            stack.extend([(n, False) for n in node.get("nodes", [])] +
                         [(n, True) for n in node.get("floating_nodes", [])])
        return found

    def focus_translator(self):
        self.assertEqual(self.session.run(["swaymsg", f"[app_id={OURS}] focus"]).returncode, 0)
        wait_until(lambda: self.session.focused_app() == OURS, "the translator to take the focus")

    def test_the_translator_and_settings_windows_float(self):
        self.start_translator(dict(RETURNING_USER))
        wait_until(lambda: self.our_windows() == [True], "the translator window to float")
        self.focus_translator()

        def settings_shown():
            # Each wtype brings a new virtual keyboard, whose first keys at times meet a Qt
            # client that has dropped its keyboard focus (Qt warns of an unexpected
            # wl_keyboard.leave) and keeps it dropped until the focus comes back: it is moved
            # to another workspace and back, and the shortcut pressed again (which at worst
            # raises the settings window).
            if len(self.our_windows()) < 2:
                self.session.run(["swaymsg", "workspace", "spare"])
                self.session.run(["swaymsg", "workspace", "1"])
                self.focus_translator()
                self.session.run(["wtype", "-M", "ctrl", "-k", "comma", "-m", "ctrl"])
            return wait_until(lambda: self.our_windows() == [True, True], "the settings window", timeout=3)

        wait_until(settings_shown, "the settings window to float beside it")

    def test_a_hand_off_while_the_translator_has_the_focus_and_copy_trans_is_on(self):
        self.copy("The old man")
        self.start_translator(dict(RETURNING_USER, **{"copy trans": True}))
        self.focus_translator()
        self.copy("The old man")
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "The old man")
        result = self.session.run([send_program()], input=b"The yellow sun\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "The yellow sun")

    def test_two_taps_of_left_shift_translate_the_selection(self):
        self.copy("kept on the clipboard")
        self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        self.start_fixture("alpha")
        # Without an input device the headless seat gives no program the keyboard focus that
        # setting the primary selection takes; another client sets it through the compositor.
        self.copy("alpha", "--primary")
        wait_until(lambda: self.paste("--primary") == "alpha", "the primary selection")
        # One wtype for both taps: starting a second one may take longer than the half
        # second a double press allows on a loaded machine.
        self.assertEqual(self.session.run(["wtype", "-k", "Shift_L", "-k", "Shift_L"]).returncode, 0)
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "alpha")
        self.assertEqual(self.sent(), ["alpha"])
        self.assertEqual(self.paste(), "kept on the clipboard")
        wait_until(lambda: self.session.focused_app() == OURS, "the translator to be raised")

    def test_closing_hides_the_translator_and_the_hotkey_brings_it_back(self):
        # sway has no minimised state and the session no tray: closing the window (what Escape
        # does, tested on X11) hides it. The close comes from sway itself: a key from wtype's
        # new virtual keyboard at times reaches a Qt client that has just dropped its keyboard
        # focus (Qt warns of an unexpected wl_keyboard.leave), which would test the harness.
        app = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        wait_until(lambda: self.our_windows() == [True], "the translator window to float")
        self.assertEqual(self.session.run(["swaymsg", f"[app_id={OURS}] kill"]).returncode, 0)
        wait_until(lambda: OURS not in self.session.app_ids(), "the close to hide the translator")
        self.assertTrue(app.running())
        self.start_fixture("echo")
        self.copy("echo", "--primary")  # as the tap test does: the headless seat's way
        wait_until(lambda: self.paste("--primary") == "echo", "the primary selection")
        self.assertEqual(self.session.run(["wtype", "-k", "Shift_L", "-k", "Shift_L"]).returncode, 0)
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "echo")
        wait_until(lambda: OURS in self.session.app_ids(), "the hotkey to show the translator again")

    def test_taps_of_another_key_do_nothing(self):
        self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        self.start_fixture("bravo")
        self.session.run(["wtype", "-k", "Shift_R", "-k", "Control_L", "-k", "Control_L", "-k", "Shift_R"])
        self.assertTrue(holds_for(lambda: not self.sent(), QUIET))

    def test_the_binding_goes_with_the_translator(self):
        app = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        self.start_fixture("delta")
        bindings = self.session.binding_times()
        self.session.run(["wtype", "-k", "Shift_L"])
        wait_until(lambda: len(bindings) == 1, "sway to run the translator's binding")
        app.stop()  # SIGTERM, as a session's end sends
        self.session.run(["wtype", "-k", "Shift_L", "-k", "Shift_L"])
        self.assertTrue(holds_for(lambda: len(bindings) == 1, QUIET), "the binding outlived the translator")

    def test_a_copy_in_another_program_is_translated_while_unfocused(self):
        self.start_translator(dict(RETURNING_USER, **{"copy trans": True, "always top": True}))
        self.start_fixture("charlie")
        self.copy("copied elsewhere")
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "copied elsewhere")
        self.assertNotEqual(self.session.focused_app(), OURS)

    def test_what_was_copied_before_the_start_is_not_sent(self):
        # A program started at login must not translate, and send online, whatever the user
        # copied before: the clipboard found at the start is where the watch begins.
        self.copy("preexisting words")
        self.start_translator(dict(RETURNING_USER, **{"copy trans": True, "always top": True}))
        self.start_fixture("echo")
        self.assertTrue(holds_for(lambda: not self.sent(), QUIET), "the clipboard of before the start was sent")
        self.copy("copied after the start")
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "copied after the start")
        self.assertEqual(self.sent(), ["copied after the start"])

    def test_the_clipboard_watch_reads_all_it_may_and_nothing_else(self):
        # The program's own watch against owners with their own habits. Each case: the copy's
        # options, the watch's options, what the watch tells, which types the owner was
        # asked to write.
        text = ["text/plain;charset=utf-8"]
        cases = (
            ("one plain write larger than a pipe", ["--bytes", "200000"], [], ["change 200000"], text),
            ("a password manager's secret", ["--secret", "hunter2"], [], ["change none"],
             ["x-kde-passwordManagerHint"]),
            ("the program's own copy", ["--own", "our result"], [], ["change none"], []),
            ("the watch switched off", ["off limits"], ["--watch-off"], [], []),
        )
        probe = _built("VERBALOOM_WATCH_PROBE", "tests", "fixtures", "clipboard-watch-probe")
        owner = _built("VERBALOOM_DATA_CONTROL_COPY", "tests", "fixtures", "data-control-copy")
        for what, copy, watch, told, asked in cases:
            with self.subTest(what):
                self.copy("before the watch")
                watcher = self.session.launch([probe, *watch, "--first", "3" if not told else "20"])
                watcher.wait_output("ready")
                copier = self.session.launch([owner, *copy])
                wait_until(lambda: "copied" in copier.errors().splitlines(), "the copy")
                watcher.wait_exit(timeout=30)
                changes = [line for line in watcher.lines() if line.startswith("change")]
                self.assertEqual(changes, told)
                sent = [line.split(" ", 1)[1] for line in copier.errors().splitlines() if line.startswith("sent ")]
                self.assertEqual(sent, asked)
                copier.stop()


if __name__ == "__main__":
    main()
