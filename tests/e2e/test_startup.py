"""Start-up: the version gate lets exactly our version run and explains every refusal."""

import os
import threading

from program_case import RETURNING_USER, ProgramCase, main
from harness import GOOGLE_PATH, Reply, closed_port_url, holds_for, version_list

VERSION_ALERT = "Version you're using is no longer supported!"
VERSION_HINT = "Update Verbaloom !"
CONNECTION_ALERT = "No internet connection !"
CONNECTION_HINT = "Can't connect to server !"


class StartupTest(ProgramCase):
    def dismiss_and_expect_exit(self, app, message):
        """Presses the alert's only button, Ok, and expects the program to end."""
        ok = self.session.a11y.wait_find(app.pid, name="Ok", role="push button")
        ok.act()
        app.wait_exit()

    def test_supported_version_opens_the_translator_window(self):
        self.session.server.plist = version_list("1.2", is_review=True)
        app = self.start(endpoints=True)  # a first launch: nothing but the endpoints stored
        window = self.session.display.wait_window("Google", pid=app.pid)
        self.assertTrue(self.session.display.is_viewable(window))
        stored = self.session.wait_defaults(lambda d: "isReview" in d, "isReview to be stored")
        self.assertIs(stored["isReview"], True)
        # The session's locale is C.UTF-8, which names no language: into Spanish, from the
        # language Google detects.
        first_launch = {
            "launchedBefore": True, "always top": False, "copy trans": True,
            "left lang full": "Detect language", "right lang full": "Spanish",
            "left lang cod": "auto", "right lang cod": "es",
            "Short hotkeys": "\u21e7 ( Double press )",
        }
        self.assertEqual({k: stored.get(k) for k in first_launch}, first_launch)
        self.assertIsNone(self.session.a11y.find(app.pid, contains=VERSION_ALERT))
        self.assertTrue(app.running())

    def test_without_a_version_list_address_the_program_just_runs(self):
        # A first start with nothing stored, in a build that names no list: nothing to check
        # against, so no request, no alert, and the translator stays up.
        self.session.write_defaults(None, endpoints=False)
        os.remove(self.session.defaults_path)
        app = self.session.launch()
        window = self.session.display.wait_window("Google", pid=app.pid)
        self.assertTrue(holds_for(lambda: app.running() and self.session.display.is_viewable(window), 10))
        self.assertIsNone(self.session.a11y.find(app.pid, contains=CONNECTION_ALERT))
        self.assertIsNone(self.session.a11y.find(app.pid, contains=VERSION_ALERT))
        self.assertEqual(self.session.server.plist_requests, 0)
        self.assertNotIn("isReview", self.session.defaults())
        self.assertIn("no version list is configured, so the version is not checked", app.errors())

    def test_the_window_answers_while_the_version_list_is_read(self):
        # The list is read while the event loop runs: the window is on screen, says what it
        # is waiting for and takes typing; the typed text is translated once the check passed.
        answer = threading.Event()

        def held_version_list(request):
            answer.wait(60)
            return Reply(version_list("1.2"), content_type="application/xml")

        self.session.server.routes["/held/tq.plist"] = held_version_list
        try:
            app = self.start(dict(RETURNING_USER, **{"version list": self.session.server.base_url + "/held/tq.plist"}))
            self.session.server.wait_request("/held/tq.plist", what="the version list to be requested")
            window = self.session.display.wait_window("Google", pid=app.pid)
            self.session.wait_until(lambda: self.session.display.is_viewable(window),
                                    "the window to be on screen while its version list is pending")
            view = self.find(app, "txtVw")
            self.session.wait_until(lambda: view.text() == "Checking for updates\u2026", "the checking notice")
            console = self.find(app, "consoleFld")
            x, y, w, h = console.extents()
            self.session.display.click(x + w // 2, y + h // 2)
            self.session.display.type("Hello")
            self.session.wait_until(lambda: console.text() == "Hello", "typing to land during the check")
            self.assertFalse(answer.is_set())
            self.assertEqual(self.session.server.received(GOOGLE_PATH), [])
        finally:
            answer.set()
            del self.session.server.routes["/held/tq.plist"]
        self.session.wait_defaults(lambda d: "isReview" in d, "the gate to finish once the list arrives")
        self.wait_result(app, "[de] Hello")
        self.assertTrue(app.running())

    def test_any_other_version_is_refused_after_the_settings_are_applied(self):
        # Plain string equality: a newer, a longer and a padded version are all refused, and
        # so is a list that names none; both forms of property list are read.
        for version, binary in (("1.3", False), ("1.2.0", True), ("1.2 ", False), (None, False)):
            with self.subTest(version=version, binary=binary):
                self.stop_programs()  # a running instance would take the launch over
                self.session.server.plist = version_list(version, is_review=False, binary=binary)
                app = self.start(dict(RETURNING_USER, **{"always top": True}))
                self.alert(app, VERSION_ALERT)
                self.assertIsNotNone(self.session.a11y.find(app.pid, contains=VERSION_HINT))
                # The gate's own write came first and the window already floats.
                self.assertIs(self.session.defaults().get("isReview"), False)
                window = self.session.display.wait_window("Google", pid=app.pid)
                self.session.wait_until(
                    lambda: "_NET_WM_STATE_ABOVE" in self.session.display.wm_state(window),
                    "the stored always-top setting to reach the window before the alert is answered",
                )
                self.dismiss_and_expect_exit(app, VERSION_ALERT)

    def test_unreadable_version_list_reports_no_connection(self):
        cases = {
            "no server": lambda s: s.write_defaults(dict(RETURNING_USER, **{"version list": closed_port_url() + "/tq.plist"})),
            "not found": lambda s: setattr(s.server, "plist", None),
            "not a property list": lambda s: setattr(s.server, "plist", b"<html>not a list</html>"),
        }
        for label, arrange in cases.items():
            with self.subTest(label):
                self.stop_programs()
                self.session.write_defaults(RETURNING_USER)
                arrange(self.session)
                app = self.session.launch()
                self.alert(app, CONNECTION_ALERT)
                self.assertIsNotNone(self.session.a11y.find(app.pid, contains=CONNECTION_HINT))
                self.dismiss_and_expect_exit(app, CONNECTION_ALERT)
                self.assertNotIn("isReview", self.session.defaults())
                self.session.server.plist = version_list("1.2")


if __name__ == "__main__":
    main()
