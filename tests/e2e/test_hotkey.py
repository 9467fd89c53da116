"""The global hotkey: a double press of the chosen modifier in another program copies its
selection and the translator shows the translation, read from the Google server on
loopback."""

import subprocess

from harness import GOOGLE_PATH, holds_for, processes
from program_case import main
from system_case import RETURNING_USER, XF86XK_FN, SystemCase, send_program, set_key_symbol, spare_key

SHIFT = "\u21e7 ( Double press )"
SUPER = "\u2318 ( Double press )"
CTRL = "CTRL ( Double press )"

# (case, chosen hotkey, key pressed, seconds between transitions, fires)
CASES = (
    ("left Shift", SHIFT, "Shift_L", None, True),
    ("left Control", CTRL, "Control_L", None, True),
    ("left Super", SUPER, "Super_L", None, True),
    ("right Shift", SHIFT, "Shift_R", None, False),
    ("right Control", CTRL, "Control_R", None, False),
    ("slow left Shift", SHIFT, "Shift_L", 0.6, False),
    ("left Shift with Control chosen", CTRL, "Shift_L", None, False),
)

# How long nothing must happen after a press that must not fire: the copy, the poll and
# the request take a few tens of milliseconds when they do happen.
QUIET = 1.5


class HotkeyTest(SystemCase):
    def run_case(self, name, hotkey, key, gap, fires, copy_trans):
        server = self.session.server
        server.requests.clear()
        text = f"{name} {'on' if copy_trans else 'off'}"
        try:
            app, _ = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": hotkey, "copy trans": copy_trans}))
            self.find(app, "txtVw")
            self.start_fixture(text)
            self.double_press(key, gap)
            if fires:
                self.wait_result(app, f"[de] {text}")
                self.assertEqual([r.arg("q") for r in server.received(GOOGLE_PATH)], [text])
            else:
                self.assertTrue(holds_for(lambda: not server.received(GOOGLE_PATH), QUIET),
                                f"{name} reached the server")
        except BaseException:
            self.session.dump_logs()
            raise
        finally:
            self.stop_programs()

    def test_double_press_table(self):
        for copy_trans in (False, True):
            for name, hotkey, key, gap, fires in CASES:
                if gap is not None and copy_trans:
                    continue  # timing alone; once is enough
                with self.subTest(case=name, copy_trans=copy_trans):
                    self.run_case(name, hotkey, key, gap, fires, copy_trans)

    def test_a_hotkey_chosen_in_the_settings_window_takes_effect_at_once(self):
        app, _ = self.start_translator()  # no hotkey stored
        self.open_settings(app)
        popup = self.session.a11y.wait_find(app.pid, role="combo box", labelled="Hotkey")
        self.session.display.key("alt+h")  # the mnemonic of its label, "&Hotkey"
        self.session.wait_until(lambda: "focused" in popup.states(), "the hotkey popup to take the focus")
        self.session.display.key("Down", "Down")  # "Short hotkeys", "Fn", then left Shift
        self.session.wait_defaults(lambda d: d.get("Short hotkeys") == SHIFT, "left Shift stored as the hotkey")
        self.start_fixture("chosen just now")
        self.double_press("Shift_L")
        self.wait_result(app, "[de] chosen just now")

    def test_a_first_run_translates_into_the_system_language_with_double_shift(self):
        # Nothing stored but the endpoints, a German locale: double Shift works at once and
        # translates into German from whatever language Google detects.
        self.session.write_defaults()
        app = self.session.launch(env={"LANG": "de_DE.UTF-8", "LC_ALL": "", "LANGUAGE": ""})
        self.session.display.wait_window("Google", pid=app.pid)
        self.find(app, "txtVw")
        self.start_fixture("first run")
        self.double_press("Shift_L")
        self.wait_result(app, "[de] first run")
        request = self.session.server.received(GOOGLE_PATH)[-1]
        self.assertEqual((request.arg("sl"), request.arg("tl")), ("auto", "de"))
        stored = self.session.defaults()
        self.assertEqual((stored["right lang full"], stored["Short hotkeys"]), ("German", SHIFT))

    def test_one_press_of_fn_fires_once_the_keymap_has_it(self):
        app, _ = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": "Fn"}))
        self.find(app, "txtVw")
        # Xvfb's keymap has no Fn, like most keyboards; a keymap change gives it one, and
        # the program must follow.
        code = spare_key(self.session.display.name)
        set_key_symbol(self.session.display.name, code, XF86XK_FN)
        self.addCleanup(set_key_symbol, self.session.display.name, code, 0)
        fn = str(code)
        self.start_fixture("one Fn press")
        processes.run(["xdotool", "keydown", fn, "sleep", "0.7", "keyup", fn], env=self.session.env)
        self.wait_result(app, "[de] one Fn press")
        self.assertEqual([r.arg("q") for r in self.session.server.received(GOOGLE_PATH)], ["one Fn press"])

    def test_no_hotkey_chosen_never_fires(self):
        app, _ = self.start_translator()
        self.find(app, "txtVw")
        self.start_fixture("nothing chosen")
        for key in ("Shift_L", "Control_L", "Super_L"):
            self.double_press(key)
        self.assertTrue(holds_for(lambda: not self.session.server.received(GOOGLE_PATH), QUIET))

    def test_presses_in_the_translator_itself_are_ignored(self):
        app, window = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        self.find(app, "txtVw")
        self.start_fixture("while the translator is in front")
        self.focus(window)
        self.session.wait_until(lambda: self.translator_active(app), "the translator to know it is in front")
        self.double_press("Shift_L")
        self.assertTrue(holds_for(lambda: not self.session.server.received(GOOGLE_PATH), QUIET))

    def test_without_an_x_display_the_program_runs_with_the_hotkey_off(self):
        # No X server: the program still starts (the hand-off works) and says once, on
        # standard error, why the hotkey is off, and which backend runs.
        cases = (
            ("wayland-9", ["verbaloom: Wayland session without XWayland: the global hotkey is off",
                           "verbaloom: desktop backend: Wayland: clipboard only while focused; "
                           "hotkey unavailable on this desktop"]),
            ("", ["verbaloom: no X display (DISPLAY is not set): the global hotkey is off",
                  "verbaloom: desktop backend: no X display: hotkey unavailable; clipboard only while focused"]),
        )
        for wayland, lines in cases:
            with self.subTest(wayland=wayland):
                try:
                    self.session.server.requests.clear()
                    self.session.write_defaults(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
                    app = self.session.launch(env={"DISPLAY": "", "WAYLAND_DISPLAY": wayland, "QT_QPA_PLATFORM": ""})
                    self.session.wait_until(lambda: lines[-1] in app.errors().splitlines(), "the notices on standard error")
                    sent = subprocess.run([send_program()], input=b"still here", env=self.session.env, timeout=60)
                    self.assertEqual(sent.returncode, 0)
                    self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "still here")
                    self.assertTrue(app.running())
                    self.assertEqual([l for l in app.errors().splitlines() if "hotkey" in l], lines)
                finally:
                    self.stop_programs()

    def test_choosing_fn_on_a_keyboard_that_never_sends_it_shows_a_note(self):
        # Xvfb's keymap has no key for Fn, as most keyboards whose Fn stays in the firmware.
        for hotkey, shown in (("Fn", True), (SHIFT, False)):
            with self.subTest(hotkey=hotkey):
                try:
                    app, _ = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": hotkey}))
                    self.open_settings(app)
                    note = self.session.a11y.wait_find(app.pid, contains="does not send Fn")
                    self.session.wait_until(lambda: ("showing" in note.states()) == shown,
                                            f"the Fn note {'shown' if shown else 'hidden'}")
                finally:
                    self.stop_programs()


if __name__ == "__main__":
    main()
