"""Reading aloud: the result's speaker button speaks through a private sound server's null
sink, which is recorded; without a sound server the window says so and stays usable; a
language without an offline voice leaves its button disabled with the reason."""

import json
import os

from program_case import RETURNING_USER, ProgramCase, main
from harness import GOOGLE_PATH, Reply
from harness.sound import RATE, SoundServer, voiced_seconds

SENTENCE = "Guten Morgen, wie geht es Ihnen heute?"


# About two minutes of speech: still being read long after any wait of a test.
LONG = " ".join(f"Das ist der Satz Nummer {n}, und er wird langsam vorgelesen." for n in range(40))


def google(request):
    text = LONG if request.arg("q") == "Long" else SENTENCE
    body = json.dumps([[[text, request.arg("q"), None, None, 1]], None, "en"], ensure_ascii=False, separators=(",", ":"))
    return Reply(body.encode(), content_type="application/json; charset=utf-8")


def description(node):
    return node.acc.get_description() or ""


class SpeechTest(ProgramCase):
    def setUp(self):
        super().setUp()
        self.session.server.routes[GOOGLE_PATH] = google
        self.sound = None

    def tearDown(self):
        if self.sound is not None and not getattr(self._outcome, "success", True):
            print(f"--- pulseaudio ---\n{self.sound.log()[-3000:]}")
        super().tearDown()
        if self.sound is not None:
            self.sound.stop()

    def translate(self, app, typed="Good morning", shown=SENTENCE):
        self.click(self.find(app, "consoleFld"))
        self.session.display.key("ctrl+a")
        self.session.display.type(typed)
        self.wait_result(app, shown)

    def start_with_sound(self, settings=RETURNING_USER):
        self.sound = SoundServer(self.session.dir)
        self.sound.start(self.session.env)
        self.session.write_defaults(settings)
        # The program reaches only the private server.
        app = self.session.launch(env=self.sound.client_env)
        self.session.display.wait_window("Google", pid=app.pid)
        return app

    def speaker(self, app, name="Read the translation aloud"):
        return self.session.a11y.wait_find(app.pid, role="push button", name=name)

    def test_the_translation_is_heard_through_the_sound_server(self):
        app = self.start_with_sound()
        self.translate(app)

        recording = self.sound.record(os.path.join(self.sound.dir, "speech.raw"))
        button = self.speaker(app)
        self.session.wait_until(lambda: "enabled" in button.states(), "the translation's speaker to be enabled")
        button.act()
        # While it reads, the button offers to stop; afterwards it offers to read again.
        self.session.wait_until(lambda: description(button) == "Stop reading aloud", "reading to begin")
        self.session.wait_until(lambda: description(button) == "Read the translation aloud", "reading to end")
        recording.stop()

        samples = recording.samples()
        stats = recording.sox_stats()
        voiced = voiced_seconds(samples)
        # Seven words at the normal speed take about two seconds; silence or a click would not.
        self.assertGreater(stats["RMS amplitude"], 0.01, stats)
        self.assertGreater(voiced, 1.0, f"{voiced:.2f} s voiced of {len(samples) / RATE:.2f} s")
        self.assertLess(voiced, 6.0, f"{voiced:.2f} s voiced of {len(samples) / RATE:.2f} s")
        self.assertIsNone(self.session.a11y.find(app.pid, contains="cannot read aloud"))

    def test_a_new_text_stops_the_reading_of_the_old_one(self):
        app = self.start_with_sound()
        self.translate(app, "Long", LONG)
        button = self.speaker(app)
        # The shortcut, as a keyboard user presses it.
        self.session.display.key("ctrl+shift+r")
        self.session.wait_until(lambda: description(button) == "Stop reading aloud", "reading to begin")
        self.translate(app)
        self.session.wait_until(lambda: description(button) == "Read the translation aloud", "reading to stop")

    def test_without_a_sound_server_the_window_says_so_and_stays_usable(self):
        # A server address that nothing answers: no daemon is started in its place.
        env = {"PULSE_SERVER": f"unix:{os.path.join(self.session.dir, 'no-sound-server')}"}
        self.session.write_defaults(RETURNING_USER)
        app = self.session.launch(env=env)
        self.session.display.wait_window("Google", pid=app.pid)
        self.translate(app)
        self.speaker(app).act()
        line = self.session.a11y.wait_find(app.pid, contains="cannot read aloud")
        self.assertIn("audio", line.name.lower())
        # Still translating.
        self.session.server.requests.clear()
        self.click(self.find(app, "consoleFld"))
        self.session.display.key("ctrl+a")
        self.session.display.type("Good evening")
        self.session.server.wait_request(GOOGLE_PATH)
        self.assertEqual(description(self.speaker(app)), "Read the translation aloud")

    def test_a_language_without_a_voice_disables_its_speaker_with_the_reason(self):
        settings = dict(RETURNING_USER, **{"right lang cod": "tl", "right lang full": "Tagalog"})
        self.session.write_defaults(settings)
        app = self.session.launch()
        self.session.display.wait_window("Google", pid=app.pid)
        translation = self.speaker(app)
        text = self.speaker(app, "Read the text aloud")
        self.session.wait_until(lambda: "enabled" not in translation.states(), "the translation's speaker to be disabled")
        self.assertEqual(description(translation), "No offline voice for Tagalog")
        self.assertIn("enabled", text.states())


if __name__ == "__main__":
    main()
