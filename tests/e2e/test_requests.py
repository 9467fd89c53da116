"""A slow or failing service never freezes the window, and a failure is told as one."""

import os
import shutil
import stat
import tempfile
import threading

from program_case import RETURNING_USER, ProgramCase, main
from harness import GOOGLE_PATH, MICROSOFT_PATH, Reply, google_reply

BUSY = "Translating\u2026"
LIMITED = "Google is limiting requests from this computer."
HTTP_ERROR = "Google answered with an error (HTTP 503)."

translated = google_reply(lambda text, sl, tl: f"[{tl}] {text}")


def microsoft(request):
    return Reply(f"<string>MS {request.arg('text')}</string>".encode(), content_type="application/xml")


class RequestsTest(ProgramCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The program from a folder of its own, beside a stand-in for the Google page helper
        # (the real one would load the real page): it notes that it was started and lives
        # until the program closes its input.
        cls.folder = tempfile.mkdtemp(prefix="verbaloom-requests-")
        cls.marker = os.path.join(cls.folder, "google-page-opened")
        program = os.path.join(cls.folder, "verbaloom")
        shutil.copy2(cls.session.program, program)
        helper = os.path.join(cls.folder, "verbaloom-captcha")
        with open(helper, "w") as f:
            f.write(f"#!/bin/sh\necho opened >> '{cls.marker}'\nexec cat > /dev/null\n")
        os.chmod(helper, os.stat(helper).st_mode | stat.S_IXUSR)
        cls.session.program = program

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        shutil.rmtree(cls.folder, ignore_errors=True)

    def setUp(self):
        super().setUp()
        self.release = threading.Event()
        self.addCleanup(self.release.set)

        self.answered = []

        def slow_google(request):
            self.release.wait(30)  # a service that takes its time
            self.answered.append(request.arg("q"))
            return translated(request)

        self.session.server.routes[GOOGLE_PATH] = slow_google
        self.session.server.routes[MICROSOFT_PATH] = microsoft

    def google_requests(self):
        return [r.arg("q") for r in self.session.server.received(GOOGLE_PATH)]

    def test_slow_google_leaves_the_window_answering_and_each_service_shows_its_own(self):
        app, _ = self.start_translator(RETURNING_USER)
        console = self.find(app, "consoleFld")
        view = self.find(app, "txtVw")
        self.click(console)
        self.session.display.type("Hello")
        self.session.server.wait_request(GOOGLE_PATH, what="the Google request")
        self.session.wait_until(lambda: view.text() == BUSY, "the busy text while Google is silent")

        # Typing lands while the request is pending.
        self.session.display.type(" you")
        self.session.wait_until(lambda: console.text() == "Hello you", "the typed text in the console")
        self.assertFalse(self.release.is_set())

        # The new text goes to Google too (once the 2 s back-off allows), and is held there.
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "Hello you",
                                         what="the Google request for the new text")

        # Microsoft answers while Google still has not.
        self.click(self.find(app, "Microsoft"))
        self.wait_result(app, "MS Hello you")
        # Google's answers arrive meanwhile but are only kept; choosing Google shows its own.
        self.release.set()
        self.session.wait_until(lambda: len(self.answered) == 2, "Google to answer both")
        self.assertEqual(view.text(), "MS Hello you")
        self.click(self.find(app, "Google", role=self.find(app, "Microsoft").role))
        self.wait_result(app, "[de] Hello you")
        self.assertEqual(self.google_requests(), ["Hello", "Hello you"])

    def test_a_wait_for_a_slow_service_can_be_given_up(self):
        app, window = self.start_translator(RETURNING_USER)
        display = self.session.display
        view = self.find(app, "txtVw")
        self.click(self.find(app, "consoleFld"))
        display.type("Hello")
        self.session.wait_until(lambda: view.text() == BUSY, "the busy text while Google is silent")
        display.key("Escape")
        self.session.wait_until(lambda: view.text() == "", "Escape to give up the wait")
        self.assertTrue(display.search(name="Google", pid=app.pid), "Escape hid the window while waiting")

        # The Cancel link in that line does the same.
        display.type(" you")
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "Hello you",
                                         what="the Google request for the new text")
        self.session.wait_until(lambda: view.text() == BUSY, "the busy text again")
        self.click(self.find(app, "Cancel"))
        self.session.wait_until(lambda: view.text() == "", "the Cancel link to give up the wait")
        # Late answers are not shown; with nothing awaited, Escape puts the window away.
        self.release.set()
        self.session.wait_until(lambda: len(self.answered) == 2, "Google to answer both")
        self.assertEqual(view.text(), "")
        display.key("Escape")
        self.session.wait_until(lambda: not display.search(name="Google", pid=app.pid), "the window to hide")

    def test_rate_limit_and_error_are_told_and_return_asks_again(self):
        failures = {"mode": "limited"}

        def failing_google(request):
            if failures["mode"] == "limited":
                return Reply(b"<html>Too many requests</html>", status=429,
                             content_type="text/html", headers={"Retry-After": "2"})
            if failures["mode"] == "error":
                return Reply(b"<html>Service Unavailable</html>", status=503, content_type="text/html")
            return translated(request)

        self.session.server.routes[GOOGLE_PATH] = failing_google
        app, _ = self.start_translator(RETURNING_USER)
        view = self.find(app, "txtVw")
        self.click(self.find(app, "consoleFld"))
        self.session.display.type("Limits")
        self.session.wait_until(lambda: view.text().startswith(LIMITED), "the rate-limit message")
        self.assertIn("Trying again in", view.text())

        # The Google page opens from the message.
        failures["mode"] = "error"
        self.find(app, "Open the Google page", role="push button").act()
        self.session.wait_until(lambda: os.path.exists(self.marker), "the Google page helper to start")

        # After the cool-down the program asks again by itself; now the server fails otherwise.
        self.session.wait_until(lambda: view.text() == HTTP_ERROR, "the HTTP error message")
        self.assertIsNotNone(self.find(app, "Try again", role="push button"))
        failures["mode"] = "recovered"
        self.session.display.key("Return")
        self.wait_result(app, "[de] Limits")
        # A failure is never kept: each ask went to the server.
        self.assertEqual(self.google_requests(), ["Limits"] * 3)


if __name__ == "__main__":
    main()
