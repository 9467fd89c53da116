"""Translating what the user types and what lands on the clipboard, through the Google
server on loopback, and reading the result as a screen reader does."""

import json
import time

from program_case import RETURNING_USER, ProgramCase, main
from harness import GOOGLE_PATH, Reply

# What the Google server answers for each text, as its single endpoint does.
REPLIES = {
    "Hello": '[[["Hallo ","Hello",null,null,1]],null,"en"]',
    "Good morning": '[[["Guten Morgen","Good morning",null,null,1]],null,"en"]',
    "Bread  and  butter": '[[["Brot und Butter","Bread and butter",null,null,1]],null,"en"]',
    "Grüße aus Köln": '[[["Greetings ","Grüße ",null,null,1],["from Cologne","aus Köln",null,null,1]],null,"de"]',
}
SHOWN = {
    "Hello": "Hallo ",
    "Good morning": "Guten Morgen",
    "Bread  and  butter": "Brot und Butter",
    "Grüße aus Köln": "Greetings from Cologne",
}


def google(request):
    fallback = json.dumps([[["?", request.arg("q"), None, None, 1]], None, "en"], ensure_ascii=False, separators=(",", ":"))
    body = REPLIES.get(request.arg("q"), fallback)
    return Reply(body.encode(), content_type="application/json; charset=utf-8")


class TranslateTest(ProgramCase):
    def setUp(self):
        super().setUp()
        self.session.server.routes[GOOGLE_PATH] = google

    def type_into_console(self, app, text):
        self.click(self.find(app, "consoleFld"))
        self.session.display.type(text)

    def test_typing_reaches_google_after_the_pause_and_shows_the_translation(self):
        # typed text -> (text the server must receive, what the window must show)
        cases = (
            ("Hello", "Hello", "q=Hello"),
            ("Bread & butter", "Bread  and  butter", "q=Bread%20%20and%20%20butter"),
        )
        for typed, received, encoded in cases:
            with self.subTest(typed=typed):
                self.stop_programs()  # a running instance would take the launch over
                self.session.server.requests.clear()
                app, window = self.start_translator()
                self.type_into_console(app, typed)
                self.session.server.wait_request(GOOGLE_PATH)
                self.wait_result(app, SHOWN[received])
                requests = self.session.server.received(GOOGLE_PATH)
                # One request once typing has paused, not one per keystroke.
                self.assertEqual([r.arg("q") for r in requests], [received])
                self.assertEqual(
                    requests[0].raw_query,
                    f"client=gtx&sl=en&tl=de&dt=t&{encoded}&ie=UTF-8&oe=UTF-8",
                )
                self.assertEqual(self.session.display.title(window), "Google")

    def test_clipboard_text_from_another_client_is_translated(self):
        # (xdotool cannot type non-ASCII text reliably, so the clipboard carries it.)
        app, _ = self.start_translator(dict(RETURNING_USER, **{"copy trans": True}))
        self.find(app, "txtVw")
        self.session.display.own_clipboard("Grüße aus Köln")
        self.wait_result(app, "Greetings from Cologne")
        (request,) = self.session.server.received(GOOGLE_PATH)
        self.assertEqual(request.raw_query,
                         "client=gtx&sl=en&tl=de&dt=t&q=Gr%C3%BC%C3%9Fe%20aus%20K%C3%B6ln&ie=UTF-8&oe=UTF-8")

        # The window's own copy of the translation is not translated again; the next text is.
        # (Texts that reach the watch within 2 s of a Google request are dropped, so the
        # back-off is let pass first: a wrong request for the copy could not hide behind it.)
        self.let_google_backoff_pass(time.monotonic())
        copy = self.session.a11y.wait_find(app.pid, role="push button", name="copyBtn")
        copy.act()
        self.session.wait_until(lambda: self.session.display.clipboard() == "Greetings from Cologne",
                                "the translation on the clipboard")
        self.session.display.own_clipboard("Good morning")
        self.wait_result(app, "Guten Morgen")
        self.assertEqual([r.arg("q") for r in self.session.server.received(GOOGLE_PATH)],
                         ["Grüße aus Köln", "Good morning"])


if __name__ == "__main__":
    main()
