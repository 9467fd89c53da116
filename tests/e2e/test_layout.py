"""Every text of every window readable in full at 100% and 200% scale: the program, asked
to through VERBALOOM_LAYOUT_REPORT, saves a picture of each window it shows and the size of
each label and button beside the size its text needs; none may be smaller."""

import os
import struct

from harness import ConditionTimeout, version_list
from program_case import RETURNING_USER, ProgramCase, main

SHIFT = "\u21e7 ( Double press )"


def png_size(path):
    with open(path, "rb") as f:
        header = f.read(24)
    return struct.unpack(">II", header[16:24])


def cut(rows):
    """The rows whose widget is smaller than its text needs."""
    return [r for r in rows if int(r[3]) < int(r[5]) or int(r[4]) < int(r[6])]


class LayoutTest(ProgramCase):
    def launch_scaled(self, scale, settings):
        folder = os.path.join(self.session.dir, f"layout-{scale}-{len(self.session.programs)}")
        self.session.write_defaults(settings)
        env = {"QT_SCALE_FACTOR": str(scale), "VERBALOOM_LAYOUT_REPORT": folder}
        return self.session.launch(env=env), folder

    def latest(self, folder, window):
        """The rows of the window's latest report (None before its first)."""
        blocks, current = {}, None
        try:
            with open(os.path.join(folder, "layout.txt"), encoding="utf-8") as f:
                for line in f:
                    line = line.rstrip("\n")
                    if line.startswith("= "):
                        current = line[2:]
                        blocks[current] = []
                    elif line and current is not None:
                        blocks[current].append(line.split("\t"))
        except FileNotFoundError:
            pass
        return blocks.get(window)

    def wait_laid_out(self, folder, window, scale, showing=None):
        """Waits until the window's latest report shows `showing` (an object name) and no text
        cut, as the window settles after the window manager has sized it."""
        def settled():
            rows = self.latest(folder, window)
            if not rows or (showing and showing not in {r[1] for r in rows}):
                return None
            return rows if not cut(rows) else None

        try:
            return self.session.wait_until(settled, f"{window} laid out at scale {scale}")
        except ConditionTimeout:
            self.fail(f"at scale {scale}, {window} cuts texts: {cut(self.latest(folder, window) or [])}")

    def test_windows_show_their_texts_whole_at_both_scales(self):
        widths = {}
        for scale in (1, 2):
            self.stop_programs()
            app, folder = self.launch_scaled(scale, RETURNING_USER)
            self.session.display.wait_window("Google", pid=app.pid)
            self.wait_laid_out(folder, "TranslatorWindow", scale)
            self.open_settings(app)
            self.wait_laid_out(folder, "SettingsWindow", scale)
            picture = os.path.join(folder, "SettingsWindow.png")
            height = png_size(picture)[1]
            # Fn chosen in the open window: its note appears (Xvfb's keyboard has no Fn key).
            display = self.session.display
            settings = display.wait_window("Settings", pid=app.pid)
            display.activate(settings)
            self.session.wait_until(lambda: display.active_window() == settings, "the settings to take the focus")
            hotkey = self.session.a11y.wait_find(app.pid, role="combo box", labelled="Hotkey")
            hotkey.act()  # opens its list on the current choice, the first
            self.session.wait_until(lambda: "expanded" in hotkey.states(), "the hotkey list to open")
            self.session.display.key("Down", "Return")
            self.session.wait_defaults(lambda d: d.get("Short hotkeys") == "Fn", "Fn chosen")
            self.wait_laid_out(folder, "SettingsWindow", scale, showing="fnNoteLbl")
            # Left Shift chosen next: the note goes, and the window is as high as before it.
            hotkey.act()
            self.session.wait_until(lambda: "expanded" in hotkey.states(), "the hotkey list to open again")
            self.session.display.key("Down", "Return")
            self.session.wait_defaults(lambda d: d.get("Short hotkeys") == SHIFT, "left Shift chosen")

            def shrunk_back():
                rows = self.latest(folder, "SettingsWindow") or []
                return rows and "fnNoteLbl" not in {r[1] for r in rows} and png_size(picture)[1] == height

            self.session.wait_until(shrunk_back, f"the settings window {height} pixels high again at scale {scale}")
            self.find(app, None, contains="About", role="menu item").act()
            self.wait_laid_out(folder, "Pref", scale)
            widths[scale] = png_size(os.path.join(folder, "SettingsWindow.png"))[0]
        # The pictures show that the scale took effect.
        self.assertGreaterEqual(widths[2], 2 * widths[1] - 4, widths)

    def test_old_version_alert_shows_its_whole_text_at_both_scales(self):
        self.session.server.plist = version_list("0.9")
        for scale in (1, 2):
            self.stop_programs()
            app, folder = self.launch_scaled(scale, RETURNING_USER)
            self.alert(app, "Version you're using is no longer supported!")
            rows = self.wait_laid_out(folder, "QMessageBox", scale, showing="qt_msgbox_label")
            self.assertIn("qt_msgbox_informativelabel", {r[1] for r in rows})


if __name__ == "__main__":
    main()
