"""Starting with the session: "Start at login" writes the autostart entry, and the program it
starts waits in the tray until used."""

import os
import shutil
import subprocess

from harness import holds_for
from program_case import RETURNING_USER, ProgramCase, main

ENTRY = os.path.join("autostart", "app.verbaloom.Verbaloom.desktop")


class StartAtLoginTest(ProgramCase):
    tray = True

    def entry_path(self):
        return os.path.join(self.session.env["XDG_CONFIG_HOME"], ENTRY)

    def test_the_switch_writes_a_valid_entry_and_removes_it(self):
        entry = self.entry_path()
        shutil.rmtree(os.path.dirname(entry), ignore_errors=True)
        app, _ = self.start_translator()
        self.open_settings(app)
        box = self.find(app, "startAtLoginBox")
        self.assertNotIn("checked", box.states())

        self.click(box)
        self.session.wait_until(lambda: os.path.exists(entry), "the autostart entry")
        subprocess.run(["desktop-file-validate", entry], check=True)
        with open(entry, encoding="utf-8") as f:
            self.assertIn(f"\nExec={self.session.program} --autostart\n", f.read())

        self.click(box)
        self.session.wait_until(lambda: not os.path.exists(entry), "the entry to go")

    def test_started_with_the_session_it_shows_only_the_tray_icon_until_clicked(self):
        self.session.write_defaults(RETURNING_USER)
        app = self.session.launch([self.session.program, "--autostart"])
        display = self.session.display
        icon = self.session.wait_until(lambda: display.tray_icons(app.pid), "the tray icon")[0]
        # The icon comes with the end of launching; the window must not follow it.
        self.assertTrue(holds_for(lambda: not display.search(name="Google", pid=app.pid), 2.0),
                        "the translator window showed")

        display.click_window(icon)
        display.wait_window("Google", pid=app.pid)


class WithoutTrayTest(ProgramCase):
    def test_started_with_the_session_but_no_tray_it_shows_the_window(self):
        self.session.write_defaults(RETURNING_USER)
        app = self.session.launch([self.session.program, "--autostart"])
        self.session.display.wait_window("Google", pid=app.pid)


if __name__ == "__main__":
    main()
