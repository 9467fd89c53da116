"""The hotkey on KDE Plasma: a headless KWin takes the bare release of the chosen modifier
through its own shortcuts (kwinrc's modifier-only entry on Plasma 5, kglobalaccel on Plasma 6,
in the Debian 13 run), keys come from KWin's fake-input protocol, and data-control shows the
selection of the program in front."""

import os
import signal

import program_case
from compositor_case import CompositorCase
from harness import GOOGLE_PATH, holds_for, wait_until
from harness.kwin import KwinSession, missing_tools
from program_case import RETURNING_USER, main
from system_case import _built, fixture_program

SHIFT = "\u21e7 ( Double press )"
CONTROL = "CTRL ( Double press )"
BACKEND_LINE = "verbaloom: desktop backend: KDE Plasma (KWin)"
QUIET = 1.5
LEFT_SHIFT, LEFT_CONTROL, KEY_A = 42, 29, 30  # evdev codes
USERS_KWINRC = ("[Windows]\nBorderlessMaximizedWindows=true\n\n"
                "[ModifierOnlyShortcuts]\nShift=org.example.Mine,/mine,org.example.Mine,Hello\n")


def tap(code):
    return [f"+{code}", f"-{code}"]


class KdeTest(CompositorCase):
    backend_line = BACKEND_LINE
    missing_tools = staticmethod(missing_tools)
    keys_program = None

    @classmethod
    def make_session(cls):
        cls.keys_program = _built("VERBALOOM_KWIN_KEYS", "tests", "fixtures", "kwin-fake-keys")
        return KwinSession(USERS_KWINRC)

    def start_translator(self, settings):
        return self.launch_translator(settings)

    def start_fixture(self, text):
        fixture = self.session.launch([fixture_program(), text])
        wait_until(lambda: self.session.active_pid() == fixture.pid, "the fixture to take the focus")
        return fixture

    def keys(self, *steps):
        self.session.keys(*steps, program=self.keys_program)

    def sent(self):
        return [r.arg("q") for r in self.session.server.received(GOOGLE_PATH)]

    def paste(self, *options):
        result = self.session.run(["wl-paste", "--no-newline", *options])
        return result.stdout.decode() if result.returncode == 0 else None

    def test_the_double_press_and_what_kwinrc_holds(self):
        # Each case: the hotkey chosen, the keys, what is translated.
        cases = (
            ("two taps of left Shift", SHIFT, tap(LEFT_SHIFT) * 2, ["kilo"]),
            ("left Shift held while a letter is typed", SHIFT,
             ["+42", *tap(KEY_A), "-42", "+42", *tap(KEY_A), "-42"], []),
            ("two taps of left Control, when Control is chosen", CONTROL, tap(LEFT_CONTROL) * 2, ["kilo"]),
        )
        for what, hotkey, steps, translated in cases:
            with self.subTest(what):
                if self.session.major >= 6 and not translated:
                    # KWin 6 fires a bare modifier's shortcut even when a letter was typed
                    # while it was held; the program sees only the tap.
                    self.skipTest("Plasma 6 reports the tap whatever was typed meanwhile")
                try:
                    self.one_case(hotkey, steps, translated)
                except Exception:
                    self.session.dump_logs()
                    raise
                finally:
                    self.stop_programs()

    def one_case(self, hotkey, steps, translated):
        self.session.server.requests.clear()
        app = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": hotkey}))
        key = "Shift" if hotkey == SHIFT else "Control"
        wait_until(lambda: f"{key}=app.verbaloom.Verbaloom," in (self.session.kwinrc() or ""), "our entry in kwinrc")
        self.session.wait_config_read()
        self.session.run(["wl-copy", "kept on the clipboard"], capture=False)
        self.start_fixture("kilo")
        # The fixture offers its selection once it is active; KWin 6 does not always pass a
        # new window's primary selection on, so another client sets the same text as well.
        self.session.run(["wl-copy", "--primary", "kilo"], capture=False)
        wait_until(lambda: self.paste("--primary") == "kilo", "the fixture's selection")
        self.keys(*steps)
        if translated:
            self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == translated[-1])
            wait_until(lambda: self.session.active_pid() == app.pid, "the translator to come forward")
        else:
            self.assertTrue(holds_for(lambda: not self.sent(), QUIET))
        self.assertEqual(self.sent(), translated)
        self.assertEqual(self.paste(), "kept on the clipboard")
        # A clean exit gives the user back their own entry; KWin keeps the rest.
        app.stop()
        kwinrc = self.session.kwinrc()
        self.assertNotIn("verbaloom", kwinrc)
        self.assertIn("[ModifierOnlyShortcuts]\nShift=org.example.Mine,/mine,org.example.Mine,Hello\n", kwinrc)
        self.assertIn("[Windows]\nBorderlessMaximizedWindows=true\n", kwinrc)

    def test_a_tap_while_it_is_not_running_only_starts_it(self):
        # An entry of ours outlives a run that was killed; KWin then calls the program's
        # method on a tap, and the bus starts the program from its service file. That tap
        # only starts it (nothing is selected for it yet); the next double press translates.
        if self.session.major >= 6:
            self.skipTest("Plasma 6 reads no kwinrc entry: a tap only signals kglobalaccel's listeners")
        self.session.write_defaults(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        self.session.install_service("app.verbaloom.Verbaloom", program_case.PROGRAM)
        self.addCleanup(self.session.remove_service, "app.verbaloom.Verbaloom")
        app = self.start_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        wait_until(lambda: "Shift=app.verbaloom.Verbaloom," in (self.session.kwinrc() or ""), "our entry")
        self.session.wait_config_read()
        os.kill(app.pid, signal.SIGKILL)
        app.wait_exit()
        self.assertIn("Shift=app.verbaloom.Verbaloom,", self.session.kwinrc())
        fixture = self.start_fixture("lima")
        wait_until(lambda: self.paste("--primary") == "lima", "the fixture's selection")
        self.keys(*tap(LEFT_SHIFT))
        wait_until(lambda: self.session.on_bus("app.verbaloom.Verbaloom"), "the bus to start the program")
        self.assertTrue(holds_for(lambda: not self.sent(), QUIET))
        # The started program's window takes the focus, as a new window does on Plasma.
        self.session.activate_pid(fixture.pid)
        wait_until(lambda: self.session.active_pid() == fixture.pid, "the fixture in front again")
        self.keys(*tap(LEFT_SHIFT) * 2)
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "lima")
        self.assertEqual(self.sent(), ["lima"])
        # The program the bus started cleans up as any other at its end.
        self.session.run(["pkill", "-TERM", "-u", str(self.session.uid), "-x", "verbaloom"])
        wait_until(lambda: "verbaloom" not in (self.session.kwinrc() or "verbaloom"), "our entry gone")


if __name__ == "__main__":
    main()
