"""Text handed over on the session bus (verbaloom-send, as another program would) and a
second launch, against the real program with the Google server on loopback."""

import configparser
import os
import signal
import subprocess

from harness import GOOGLE_PATH, holds_for, processes
from program_case import main
from system_case import RETURNING_USER, SystemCase, send_program

NO_TEXT = "Could not find the text for parsing."


class HandOffTest(SystemCase):
    def send(self, data):
        """Runs verbaloom-send with data on standard input; returns (exit status, stderr)."""
        result = subprocess.run([send_program()], input=data, env=self.session.env,
                                capture_output=True, timeout=60)
        return result.returncode, result.stderr.decode(errors="replace")

    def reload_bus_config(self):
        processes.run(["dbus-send", "--session", "--type=method_call", "--dest=org.freedesktop.DBus",
                       "/org/freedesktop/DBus", "org.freedesktop.DBus.ReloadConfig"], env=self.session.env)

    def google_texts(self):
        return [r.arg("q") for r in self.session.server.received(GOOGLE_PATH)]

    def test_hand_off_with_copy_trans_off_translates_each_time(self):
        app, _ = self.start_translator(dict(RETURNING_USER, **{"copy trans": False}))
        self.find(app, "txtVw")
        self.assertEqual(self.send("Good morning".encode()), (0, ""))
        self.wait_result(app, "[de] Good morning")
        # The same text again is translated again (the cache is emptied by each hand-off).
        self.assertEqual(self.send("Good morning".encode())[0], 0)
        self.session.wait_until(lambda: self.google_texts() == ["Good morning"] * 2, "a second request")
        # The handed-over text is a message to the window, never a setting on disk.
        self.session.wait_defaults(lambda values: "service go" not in values, "no hand-off text in the file")

    def test_hand_off_with_copy_trans_on_goes_through_the_clipboard(self):
        app, _ = self.start_translator(dict(RETURNING_USER, **{"copy trans": True}))
        self.find(app, "txtVw")
        self.assertEqual(self.send("Grüße aus Köln".encode()), (0, ""))
        self.wait_result(app, "[de] Grüße aus Köln")
        self.assertEqual(self.session.display.clipboard(), "Grüße aus Köln")
        self.assertEqual(self.google_texts(), ["Grüße aus Köln"])

    def test_hand_off_brings_the_closed_window_forward_without_the_line_feed(self):
        for copy_trans in (False, True):
            with self.subTest(copy_trans=copy_trans):
                self.stop_programs()
                self.session.server.requests.clear()
                app, window = self.start_translator(dict(RETURNING_USER, **{"copy trans": copy_trans}))
                self.close_window(app, window)
                # What `echo "Good morning" | verbaloom-send` hands over.
                self.assertEqual(self.send(b"Good morning\n"), (0, ""))
                shown = self.session.display.wait_window("Google", pid=app.pid)
                self.session.wait_until(lambda: self.session.display.active_window() == shown,
                                        "the window to take the focus")
                self.wait_result(app, "[de] Good morning")
                self.assertEqual(self.google_texts(), ["Good morning"])

    def test_primary_selection_is_sent_when_there_is_no_input(self):
        app, _ = self.start_translator(dict(RETURNING_USER, **{"copy trans": False}))
        self.find(app, "txtVw")
        owner = processes.spawn(["xclip", "-quiet", "-selection", "primary", "-i"], env=self.session.env,
                                stdin=subprocess.PIPE)
        try:
            owner.stdin.write(b"Selected words")
            owner.stdin.close()
            self.session.wait_until(lambda: subprocess.run(
                ["xclip", "-o", "-selection", "primary"], env=self.session.env, capture_output=True,
                timeout=10).stdout == b"Selected words", "xclip to own the primary selection")
            self.assertEqual(self.send(b""), (0, ""))
            self.wait_result(app, "[de] Selected words")
        finally:
            processes.stop(owner)

    def test_a_text_too_long_for_the_request_address_says_so(self):
        # The largest hand-off makes a Google address longer than the HTTP library sends:
        # the window says so, and nothing reaches the server.
        app, _ = self.start_translator(dict(RETURNING_USER, **{"copy trans": False}))
        view = self.find(app, "txtVw")
        text = ("The yellow sun " * 70000).encode()[: 1 << 20]
        self.assertEqual(self.send(text), (0, ""))
        self.session.wait_until(lambda: view.text().startswith("The text is too long for Google: "),
                                "the too-long message")
        self.assertEqual(self.google_texts(), [])

    def test_hand_off_without_text_is_refused(self):
        app, _ = self.start_translator()
        self.find(app, "txtVw")
        status, errors = self.send(b"\xff\xfe not UTF-8")
        self.assertEqual(status, 1)
        self.assertIn(NO_TEXT, errors)
        app.wait_output("service error")
        self.assertTrue(holds_for(lambda: not self.google_texts(), 1.0))
        self.assertTrue(app.running())

    def test_second_launch_reopens_the_first_and_exits(self):
        app, window = self.start_translator()
        display = self.session.display
        self.close_window(app, window)

        second = self.session.launch()
        self.assertEqual(second.wait_exit(), 0)
        shown = display.wait_window("Google", pid=app.pid)
        self.session.wait_until(lambda: display.active_window() == shown, "the window to take the focus")
        self.assertTrue(app.running())
        self.assertEqual(display.search(name="Google"), [shown])

    def test_a_hand_off_starts_the_program_through_its_bus_service_file(self):
        # The service file as the build configured it for installation, pointed at the
        # program under test and put where the session bus looks for services.
        import program_case

        build_root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(program_case.PROGRAM))))
        built = os.path.join(build_root, "src", "app", "dbus", "app.verbaloom.Verbaloom.service")
        service = configparser.ConfigParser(interpolation=None)
        service.optionxform = str
        service.read(built, encoding="utf-8")
        entry = service["D-BUS Service"]
        self.assertEqual(entry["Name"], "app.verbaloom.Verbaloom")
        self.assertTrue(os.path.isabs(entry["Exec"]) and entry["Exec"].endswith("/verbaloom"), entry["Exec"])
        entry["Exec"] = os.path.abspath(program_case.PROGRAM)
        services = os.path.join(self.session.env["XDG_DATA_HOME"], "dbus-1", "services")
        os.makedirs(services, exist_ok=True)
        path = os.path.join(services, "app.verbaloom.Verbaloom.service")
        with open(path, "w", encoding="utf-8") as f:
            service.write(f, space_around_delimiters=False)
        self.addCleanup(self.reload_bus_config)
        self.addCleanup(os.remove, path)
        self.reload_bus_config()

        self.session.write_defaults(dict(RETURNING_USER, **{"copy trans": False}))
        self.assertEqual(self.send("Good morning".encode()), (0, ""))
        window = self.session.display.wait_window("Google")
        pid = self.session.display.pid_of(window)
        try:
            self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "Good morning")
        finally:
            if pid:
                os.kill(pid, signal.SIGTERM)


if __name__ == "__main__":
    main()
