"""The settings window: each choice is stored in defaults.json at once and reaches the
translator window."""

import time

from program_case import RETURNING_USER, ProgramCase, main
from harness import GOOGLE_PATH, google_reply

ABOVE = "_NET_WM_STATE_ABOVE"


class SettingsTest(ProgramCase):
    def test_switches_show_the_store_and_each_click_is_stored_and_applied(self):
        app, window = self.start_translator()  # "always top" and "copy trans" both off
        self.open_settings(app)
        display = self.session.display
        top, copy = self.find(app, "alwaysTopBox"), self.find(app, "autoCopyTrans")
        self.assertEqual(("checked" in top.states(), "checked" in copy.states()), (False, False))

        for expected in (True, False):
            self.click(top)
            self.session.wait_defaults(lambda d: d.get("always top") is expected, f"always top = {expected}")
            self.session.wait_until(lambda: (ABOVE in display.wm_state(window)) == expected,
                                    f"the translator window {'above' if expected else 'no longer above'} others")

        # Switching "copy trans" on starts the clipboard watch at once.
        self.click(copy)
        self.session.wait_defaults(lambda d: d.get("copy trans") is True, "copy trans = true")
        self.session.display.own_clipboard("Good morning")
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "Good morning")

    def test_font_size_is_stored_and_applied_to_the_result_view(self):
        app, _ = self.start_translator()
        self.click(self.find(app, "consoleFld"))
        self.session.display.type("Hello")
        view = self.find(app, "txtVw")
        self.session.wait_until(lambda: view.text(), "a translation to show")
        self.open_settings(app)
        slider = self.find(app, "fontSizeSl")
        before = int(slider.value())
        slider.focus()
        self.session.wait_until(lambda: "focused" in slider.states(), "the slider to take the focus")
        self.session.display.key("Right", "Right", "Right")
        self.session.wait_until(lambda: int(slider.value()) != before, "the slider to move")
        stored = self.session.wait_defaults(lambda d: d.get("font size") == int(slider.value()),
                                            "the slider's value stored as font size")
        size = stored["font size"]
        self.assertNotEqual(size, before)
        self.session.wait_until(lambda: float(view.text_attributes().get("size", "0").rstrip("pt")) == size,
                                f"the result view to use {size} pt")

    def test_choosing_a_language_stores_it_and_translates_again(self):
        app, _ = self.start_translator()
        self.click(self.find(app, "consoleFld"))
        self.session.display.type("Hello")
        view = self.find(app, "txtVw")
        self.session.wait_until(lambda: view.text(), "the first translation to show")
        self.let_google_backoff_pass(time.monotonic())
        self.open_settings(app)
        popup = self.session.a11y.wait_find(app.pid, role="combo box", labelled="Translate from")
        self.assertEqual(popup.name, "English")  # a screen reader names a popup by its choice
        popup.focus()
        self.session.wait_until(lambda: "focused" in popup.states(), "the left language popup to take the focus")
        self.session.display.key("alt+Down")
        self.session.display.type("Germ", delay_ms=30)
        self.session.display.key("Return")
        # The language change is a message inside the program and never reaches the file.
        self.session.wait_defaults(
            lambda d: (d.get("left lang cod"), d.get("left lang full"), "refresh lang" in d)
            == ("de", "German", False),
            "German stored as the left language",
        )
        stored = self.session.defaults()
        self.assertEqual((stored["right lang cod"], stored["right lang full"]), ("de", "German"))
        # The console text is translated again under the new pair.
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("q") == "Hello" and r.arg("sl") == "de")

    def test_a_new_pair_translates_the_shown_text_again_with_the_clipboard_watch_on(self):
        server = self.session.server
        server.routes[GOOGLE_PATH] = google_reply(lambda text, sl, tl: f"[{sl}>{tl}] {text}")
        app, _ = self.start_translator(dict(RETURNING_USER, **{"copy trans": True}))
        self.session.display.own_clipboard("Old clipboard")
        self.wait_result(app, "[en>de] Old clipboard")
        self.let_google_backoff_pass(time.monotonic())
        # The field shows the copied text; the user types in its place.
        self.click(self.find(app, "consoleFld"))
        self.session.display.key("ctrl+a")
        self.session.display.type("Hello")
        self.wait_result(app, "[en>de] Hello")
        self.let_google_backoff_pass(time.monotonic())

        self.open_settings(app)
        self.choose_language(app, "Translate to", "Fren")
        self.wait_result(app, "[en>fr] Hello")
        self.click(self.find(app, "refreshLangBtn"))  # Exchange
        self.wait_result(app, "[fr>en] Hello")
        # The old clipboard never came back in place of the shown text.
        sent = [(r.arg("q"), r.arg("sl"), r.arg("tl")) for r in server.received(GOOGLE_PATH)]
        self.assertEqual(sent, [("Old clipboard", "en", "de"), ("Hello", "en", "de"), ("Hello", "en", "fr"),
                                ("Hello", "fr", "en")])


if __name__ == "__main__":
    main()
