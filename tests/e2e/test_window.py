"""What the translator window shows and where: an old clipboard never replaces typed text,
user text stays off standard output unless asked for, Escape puts windows away, right-to-left
text reads from the right, and the window comes back where the user left it."""

import os
import signal
import time

from harness import GOOGLE_PATH, google_reply, holds_for, processes
from program_case import RETURNING_USER, ProgramCase, main

COPY_TRANS = dict(RETURNING_USER, **{"copy trans": True})


class WindowTest(ProgramCase):
    def google_texts(self):
        return [r.arg("q") for r in self.session.server.received(GOOGLE_PATH)]

    def type_into_console(self, app, text, replacing=False):
        """Types text at the end of the field, or in place of what it shows (it shows every
        text translated, also one the clipboard brought)."""
        self.click(self.find(app, "consoleFld"))
        if replacing:
            self.session.display.key("ctrl+a")
        self.session.display.type(text)

    def press_on(self, window, key):
        display = self.session.display
        display.activate(window)
        self.session.wait_until(lambda: display.active_window() == window, "the window to take the focus")
        display.key(key)

    def test_typed_text_is_not_replaced_by_the_clipboard(self):
        app, _ = self.start_translator(COPY_TRANS)
        self.find(app, "txtVw")
        self.session.display.own_clipboard("Hello world")
        self.wait_result(app, "[de] Hello world")
        self.let_google_backoff_pass(time.monotonic())

        self.type_into_console(app, "The cat sleeps", replacing=True)
        self.wait_result(app, "[de] The cat sleeps")
        view = self.find(app, "txtVw")
        # Many ticks of the clipboard watch later, the typed sentence is still what shows.
        self.assertTrue(holds_for(lambda: view.text() == "[de] The cat sleeps", 1.5))
        self.assertEqual(self.google_texts(), ["Hello world", "The cat sleeps"])

    def test_user_text_reaches_standard_output_only_when_asked(self):
        for verbose in (False, True):
            with self.subTest(verbose=verbose):
                self.stop_programs()
                self.session.server.requests.clear()
                self.session.write_defaults(RETURNING_USER)
                app = self.session.launch(env={"VERBALOOM_VERBOSE": "1"} if verbose else None)
                self.session.display.wait_window("Google", pid=app.pid)
                self.type_into_console(app, "Secret words")
                self.wait_result(app, "[de] Secret words")
                address = [line for line in app.lines() if line.startswith("link ")]
                if verbose:
                    self.assertEqual(len(address), 1, app.output())
                    self.assertIn("q=Secret%20words", address[0])
                else:
                    self.assertEqual(address, [])
                    self.assertNotIn("Secret", app.output())

    def test_escape_hides_the_translator_and_closes_the_settings(self):
        app, window = self.start_translator()
        display = self.session.display
        self.open_settings(app)
        settings = display.wait_window("Settings", pid=app.pid)
        self.press_on(settings, "Escape")
        self.session.wait_until(lambda: not display.search(name="Settings", pid=app.pid), "the settings to close")

        self.press_on(window, "Escape")
        self.session.wait_until(lambda: not display.search(name="Google", pid=app.pid), "the window to hide")
        self.assertTrue(app.running())

    def test_escape_in_an_open_language_list_closes_only_the_list(self):
        app, window = self.start_translator()
        display = self.session.display
        self.open_settings(app)
        settings = display.wait_window("Settings", pid=app.pid)
        popup = self.session.a11y.wait_find(app.pid, role="combo box", labelled="Translate to")
        display.activate(settings)
        self.session.wait_until(lambda: display.active_window() == settings, "the settings to take the focus")
        self.click(popup)
        self.session.wait_until(lambda: "expanded" in popup.states(), "the language list to open")
        display.key("Escape")
        self.session.wait_until(lambda: "expanded" not in popup.states(), "the language list to close")
        self.assertTrue(holds_for(lambda: display.search(name="Settings", pid=app.pid), 1.5),
                        "Escape in the list closed the settings window")
        # The same on the translator window's own language list.
        target = self.find(app, None, role="combo box", described="Translate to")
        display.activate(window)
        self.session.wait_until(lambda: display.active_window() == window, "the translator to take the focus")
        self.click(target)
        self.session.wait_until(lambda: "expanded" in target.states(), "its language list to open")
        display.key("Escape")
        self.session.wait_until(lambda: "expanded" not in target.states(), "its language list to close")
        self.assertTrue(holds_for(lambda: display.search(name="Google", pid=app.pid), 1.5),
                        "Escape in the list hid the translator")

    def test_with_always_on_top_the_settings_open_above_the_translator(self):
        app, window = self.start_translator(dict(RETURNING_USER, **{"always top": True}))
        display = self.session.display
        self.open_settings(app)
        settings = display.wait_window("Settings", pid=app.pid)
        self.session.wait_until(lambda: "_NET_WM_STATE_ABOVE" in display.wm_state(settings),
                                "the settings window to stay above others too")

    def test_service_keys_leave_the_focus_in_the_text_field(self):
        app, window = self.start_translator()
        console = self.find(app, "consoleFld")
        self.type_into_console(app, "Good")
        self.wait_result(app, "[de] Good")
        self.press_on(window, "alt+2")
        display = self.session.display
        self.session.wait_until(lambda: display.title(window) == "Microsoft", "the title to say Microsoft")
        self.assertIn("focused", console.states())
        display.type(" day")
        self.session.wait_until(lambda: console.text() == "Good day", "the typed text in the field")

    def test_the_window_shows_its_text_pair_and_service_and_says_it_copied(self):
        app, window = self.start_translator(COPY_TRANS)
        display = self.session.display
        console = self.find(app, "consoleFld")
        # A copy made elsewhere shows in the text field as well as its translation.
        display.own_clipboard("Hello world")
        self.wait_result(app, "[de] Hello world")
        self.assertEqual(console.text(), "Hello world")
        # A drop-down's accessible name is its choice; its description says which side it is.
        self.assertEqual((self.find(app, None, role="combo box", described="Translate from").name,
                          self.find(app, None, role="combo box", described="Translate to").name),
                         ("English", "German"))

        # The pair on the window: a new target translates again at once and is stored.
        self.let_google_backoff_pass(time.monotonic())
        target = self.find(app, None, role="combo box", described="Translate to")
        self.click(target)
        self.session.wait_until(lambda: "expanded" in target.states(), "the target list to open")
        display.type("Fren", delay_ms=30)
        display.key("Return")
        self.wait_result(app, "[fr] Hello world")
        self.session.wait_defaults(lambda d: (d["right lang cod"], d["right lang full"]) == ("fr", "French"),
                                   "French stored as the target")
        self.let_google_backoff_pass(time.monotonic())
        self.click(self.find(app, "swapLanguagesButton"))
        self.wait_result(app, "[en] Hello world")
        stored = self.session.wait_defaults(lambda d: d["left lang cod"] == "fr", "the pair swapped")
        self.assertEqual((stored["left lang full"], stored["right lang full"], stored["right lang cod"]),
                         ("French", "English", "en"))

        copy = self.find(app, "copyBtn")
        self.click(copy)
        self.session.wait_until(lambda: copy.description() == "Copied", "Copy to say it copied")
        self.session.wait_until(lambda: copy.description() != "Copied", "Copy to be itself again")
        self.assertEqual(display.clipboard(), "[en] Hello world")

        # The service chosen is there again at the next start.
        self.click(self.find(app, "Offline"))
        self.session.wait_until(lambda: display.title(window) == "Offline", "the title to say Offline")
        self.session.wait_defaults(lambda d: d.get("service") == "Offline", "the service stored")
        self.stop_programs()
        app = self.session.launch()
        display.wait_window("Offline", pid=app.pid)
        self.assertIn("checked", self.find(app, "Offline").states())

    def test_detect_language_asks_for_the_automatic_source_and_names_what_was_found(self):
        self.session.server.routes[GOOGLE_PATH] = google_reply(lambda text, sl, tl: f"[{tl}] {text}",
                                                               detected="fr")
        app, _ = self.start_translator(COPY_TRANS)
        display = self.session.display
        display.own_clipboard("Bonjour le monde")
        self.wait_result(app, "[de] Bonjour le monde")
        detected = self.find(app, None, described="The language the service detected")
        swap = self.find(app, "swapLanguagesButton")
        self.assertNotIn("showing", detected.states())  # a source was chosen: nothing detected
        self.assertIn("enabled", swap.states())

        self.let_google_backoff_pass(time.monotonic())
        source = self.find(app, None, role="combo box", described="Translate from")
        self.click(source)
        self.session.wait_until(lambda: "expanded" in source.states(), "the source list to open")
        display.type("Detect", delay_ms=30)
        display.key("Return")
        self.session.server.wait_request(GOOGLE_PATH, lambda r: r.arg("sl") == "auto",
                                         what="a request with the automatic source")
        # A screen reader reads the label's text as its name.
        self.session.wait_until(lambda: detected.name == "Detected: French", "the detected language shown")
        self.assertIn("showing", detected.states())
        self.assertEqual(self.result_text(app), "[de] Bonjour le monde")
        request = self.session.server.received(GOOGLE_PATH)[-1]
        self.assertEqual((request.arg("sl"), request.arg("tl")), ("auto", "de"))
        stored = self.session.wait_defaults(lambda d: d["left lang cod"] == "auto", "Detect language stored")
        self.assertEqual(stored["left lang full"], "Detect language")
        # "Detect language" is no target: no swap while it is the source.
        self.session.wait_until(lambda: "enabled" not in swap.states(), "the swap button to be disabled")
        sent = len(self.session.server.received(GOOGLE_PATH))
        self.click(swap)
        self.assertTrue(holds_for(lambda: len(self.session.server.received(GOOGLE_PATH)) == sent, 1.5))
        self.assertEqual(self.session.defaults()["left lang cod"], "auto")

    def test_shift_return_adds_a_line_and_return_translates_both(self):
        app, _ = self.start_translator()
        display = self.session.display
        console = self.find(app, "consoleFld")
        self.click(console)
        one_line = console.extents()[3]
        display.type("first line")
        display.key("shift+Return")
        display.type("second line")
        self.session.wait_until(lambda: console.text() == "first line\nsecond line", "two lines in the field")
        self.session.wait_until(lambda: console.extents()[3] > one_line, "the field to grow with its lines")
        display.key("Return")
        self.wait_result(app, "[de] first line\nsecond line")
        self.assertEqual(console.text(), "first line\nsecond line")  # Return added no line
        self.assertEqual(self.google_texts()[-1], "first line\nsecond line")

    def test_settings_open_beside_the_translator_and_on_screen(self):
        app, window = self.start_translator()
        display = self.session.display
        self.open_settings(app)
        settings = display.wait_window("Settings", pid=app.pid)
        main_frame = display.geometry(display.parent(window) or window)
        x, y, w, h = display.geometry(settings)
        left, top, width, height = main_frame
        beside = x >= left + width or x + w <= left
        self.assertTrue(beside, f"settings at {(x, y, w, h)}, translator frame {main_frame}")
        screen_w, screen_h = (int(n) for n in display.size.split("x")[:2])
        self.assertTrue(0 <= x and x + w <= screen_w and 0 <= y and y + h <= screen_h, (x, y, w, h))

    def test_right_to_left_translation_is_aligned_right(self):
        arabic = "مرحبا بالعالم"
        self.addCleanup(self.session.server.routes.__setitem__, GOOGLE_PATH,
                        self.session.server.routes[GOOGLE_PATH])
        self.session.server.routes[GOOGLE_PATH] = google_reply(
            lambda text, sl, tl: arabic if text == "Hello" else text)
        app, _ = self.start_translator()
        self.type_into_console(app, "Hello")
        self.wait_result(app, arabic)
        view = self.find(app, "txtVw")
        self.assertEqual(view.text_attributes().get("justification"), "right", view.text_attributes())

        self.let_google_backoff_pass(time.monotonic())
        self.type_into_console(app, " world")
        self.wait_result(app, "Hello world")
        self.assertEqual(view.text_attributes().get("justification"), "left", view.text_attributes())

    def test_window_reopens_where_the_user_left_it(self):
        app, window = self.start_translator()
        display = self.session.display
        before = display.geometry(window)
        processes.run(["xdotool", "windowmove", str(window), "310", "270"], env=self.session.env)
        self.session.wait_until(lambda: display.geometry(window)[:2] != before[:2], "the window to move")
        processes.run(["xdotool", "windowsize", "--sync", str(window), "520", "380"], env=self.session.env)
        moved = display.geometry(window)
        stored = self.session.wait_defaults(lambda d: d.get("window frame", "").endswith(" 520 380"),
                                            "the new place and size stored")["window frame"]
        self.stop_programs()

        app = self.session.launch()
        again = display.wait_window("Google", pid=app.pid)
        self.session.wait_until(lambda: display.geometry(again) == moved,
                                f"the window at {moved} again (stored {stored!r}; now {display.geometry(again)})")

    def test_the_place_is_kept_across_a_change_of_scale(self):
        # Stored in the screen's pixels, the place survives a change of scale either way,
        # and a run at the other scale stores it unchanged.
        app, window = self.start_translator()
        display = self.session.display
        processes.run(["xdotool", "windowmove", "--sync", str(window), "300", "200"], env=self.session.env)
        processes.run(["xdotool", "windowsize", "--sync", str(window), "900", "600"], env=self.session.env)
        stored = self.session.wait_defaults(lambda d: d.get("window frame", "").endswith(" 900 600"),
                                            "the new place and size stored")["window frame"]
        placed = display.geometry(window)
        self.stop_programs()
        for scale in (2, 1):
            with self.subTest(scale=scale):
                app = self.session.launch(env={"QT_SCALE_FACTOR": str(scale)})
                try:
                    again = display.wait_window("Google", pid=app.pid)
                    # An odd pixel has no exact place at scale 2: one off is the same place.
                    self.session.wait_until(
                        lambda: max(abs(a - b) for a, b in zip(display.geometry(again), placed)) <= scale - 1,
                        f"the window at {placed} at scale {scale} (now {display.geometry(again)})")
                finally:
                    self.stop_programs()
                self.assertEqual(self.session.defaults()["window frame"], stored)

    def test_a_termination_signal_ends_it_as_quit_does(self):
        # A kill or the session's end: the program exits as after Quit, and the place the
        # user just gave the window (still waiting for the moves to settle) is kept.
        app, window = self.start_translator()
        frame = self.session.a11y.application(app.pid).children()[0]
        processes.run(["xdotool", "windowsize", "--sync", str(window), "530", "390"], env=self.session.env)
        self.session.wait_until(lambda: tuple(frame.extents()[2:]) == (530, 390), "the program to see its new size")
        os.kill(app.pid, signal.SIGTERM)
        self.assertEqual(app.wait_exit(), 0)
        self.assertTrue(self.session.defaults()["window frame"].endswith(" 530 390"), self.session.defaults())

if __name__ == "__main__":
    main()
