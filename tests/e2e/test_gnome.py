"""The hotkey on GNOME: a headless GNOME Shell runs the program's Shell extension, which
points Mutter's locate-pointer tap detector at the chosen key, reports each tap to the
program, and reads the selection and the clipboard for it. Keys come from Mutter's own
remote-desktop interface; the fixture is a native GTK 4 entry."""

import sys

from compositor_case import CompositorCase
from harness import GOOGLE_PATH, holds_for, wait_until
from harness.gnome import EXTENSION_BUS_NAME, UUID, GnomeSession, missing_tools
from program_case import PROGRAM, RETURNING_USER, main
from system_case import _built

SHIFT = "\u21e7 ( Double press )"
BACKEND_LINE = "verbaloom: desktop backend: GNOME Shell (Verbaloom extension)"
QUIET = 1.5
LEFT_SHIFT, RIGHT_SHIFT, LEFT_CONTROL, KEY_A, KEY_C = 42, 54, 29, 30, 46  # evdev codes
KEPT = "kept on the clipboard"
# Owns the translator's name, as the translator does, but runs another executable.
IMPOSTOR = """
import sys
from gi.repository import Gio, GLib
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
              GLib.Variant("(su)", ("app.verbaloom.Verbaloom", 4)), None, 0, -1, None)
try:
    bus.call_sync("app.verbaloom.GnomeShell", "/app/verbaloom/GnomeShell", "app.verbaloom.GnomeShell",
                  "Selection", GLib.Variant("(s)", ("primary",)), None, 0, 5000, None)
    print("answered")
except GLib.Error as error:
    print(error.message)
"""


def tap(code):
    return [f"+{code}", f"-{code}"]


class GnomeTest(CompositorCase):
    backend_line = BACKEND_LINE
    missing_tools = staticmethod(missing_tools)

    @classmethod
    def make_session(cls):
        return GnomeSession(_built("VERBALOOM_GNOME_SHELL_EXTENSIONS", "gnome-shell"))

    def start_fixture(self, text):
        return self.session.show_fixture(text)

    def sent(self):
        return [r.arg("q") for r in self.session.server.received(GOOGLE_PATH)]

    def locate_pointer_key(self):
        return self.session.gsettings("get", "org.gnome.mutter", "locate-pointer-key")

    def test_the_double_press_the_copy_and_the_window(self):
        # Each case: what the user does (keys, with "copy trans" on or off), what is translated.
        cases = (
            ("two taps of left Shift", False, tap(LEFT_SHIFT) * 2, ["kilo"]),
            ("two taps of right Shift", False, tap(RIGHT_SHIFT) * 2, []),
            ("left Shift held while a letter is typed", False,
             ["+42", *tap(KEY_A), "-42", "+42", *tap(KEY_A), "-42"], []),
            ("a copy in the fixture, with copy trans on", True, ["+29", *tap(KEY_C), "-29"], ["kilo"]),
        )
        for what, copy_trans, steps, translated in cases:
            with self.subTest(what):
                try:
                    self.one_case(copy_trans, steps, translated)
                except Exception:
                    self.session.dump_logs()
                    raise
                finally:
                    self.stop_programs()
        # The program's end gives the user's key back.
        wait_until(lambda: self.locate_pointer_key() == "'Control_L'", "the user's locate-pointer key")

    def one_case(self, copy_trans, steps, translated):
        self.session.server.requests.clear()
        self.session.set_clipboard(KEPT)
        # A floating window ("always top") watches the clipboard while another has the focus.
        app = self.launch_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT, "copy trans": copy_trans,
                                                              "always top": copy_trans}))
        wait_until(lambda: self.locate_pointer_key() == "'Shift_L'", "the extension to take left Shift")
        self.start_fixture("kilo")
        self.session.keys(*steps)
        if translated:
            self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == translated[-1])
            if not copy_trans:  # a hotkey translation brings the window forward
                wait_until(lambda: self.session.active_pid() == app.pid, "the translator to come forward")
        else:
            self.assertTrue(holds_for(lambda: not self.sent(), QUIET))
        self.assertEqual(self.sent(), translated)
        if not copy_trans:
            self.assertEqual(self.session.selection_text("clipboard"), KEPT)

    def test_only_the_translator_is_answered(self):
        app = self.launch_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        wait_until(lambda: self.locate_pointer_key() == "'Shift_L'", "the extension to take left Shift")
        self.start_fixture("lima")
        # Another client of the bus, and one that owns the translator's name after it has
        # gone but runs another executable.
        refused = self.session.extension_call("Selection", "primary")
        self.assertNotEqual(refused.returncode, 0)
        self.assertIn(b"AccessDenied", refused.stderr)
        app.stop()
        impostor = self.session.run([sys.executable, "-c", IMPOSTOR])
        self.assertIn("AccessDenied", impostor.stdout.decode())

    def test_switching_the_extension_off_and_on_again(self):
        self.launch_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        wait_until(lambda: self.locate_pointer_key() == "'Shift_L'", "the extension to take left Shift")
        self.addCleanup(self.session.switch_extension, True)
        self.session.switch_extension(False)
        wait_until(lambda: not self.session.on_bus(EXTENSION_BUS_NAME), "the extension to leave the bus")
        # The settings store writes on its own time.
        wait_until(lambda: self.locate_pointer_key() == "'Control_L'", "the user's locate-pointer key")
        # The program's line and button (as the settings window shows them): the button
        # switches it on, and it gets the running program's key at once.
        probe = self.session.run([_built("VERBALOOM_GNOME_PROBE", "tests", "fixtures", "gnome-session-probe"),
                                  "--take-offer", "20"], timeout=30)
        lines = probe.stdout.decode().splitlines()
        self.assertEqual(lines[0], "instruction: Switch on the Verbaloom extension in Extensions [offer: Switch on]")
        self.assertTrue(lines[-1].startswith("active: GNOME's locate-pointer key reports the tap"), lines)
        self.assertTrue(self.session.on_bus(EXTENSION_BUS_NAME))
        wait_until(lambda: self.locate_pointer_key() == "'Shift_L'", "the extension to take left Shift again")

    def test_a_shell_that_ended_without_disabling_the_extension_gives_the_key_back_at_its_next_start(self):
        self.launch_translator(dict(RETURNING_USER, **{"Short hotkeys": SHIFT}))
        wait_until(lambda: self.locate_pointer_key() == "'Shift_L'", "the extension to take left Shift")
        self.session.kill_shell()
        self.stop_programs()
        self.assertEqual(self.locate_pointer_key(), "'Shift_L'")
        self.session.start_shell()
        wait_until(lambda: self.locate_pointer_key() == "'Control_L'", "the user's locate-pointer key")


if __name__ == "__main__":
    main()
