"""The offline service: Apertium on this machine translates while every online service is
unreachable."""

from program_case import RETURNING_USER, ProgramCase, main
from harness import closed_port_url
from harness.session import ENDPOINT_KEYS


class OfflineTest(ProgramCase):
    def test_spanish_chosen_in_the_settings_then_offline_translates_typed_text(self):
        # Every service address leads nowhere: only the offline service can answer.
        nowhere = closed_port_url()
        self.session.write_defaults(dict(RETURNING_USER, **{key: nowhere for key in ENDPOINT_KEYS}),
                                    endpoints=False)
        app = self.session.launch()
        display = self.session.display
        window = display.wait_window("Google", pid=app.pid)
        self.open_settings(app)
        self.choose_language(app, "Translate to", "Span")
        self.session.wait_defaults(lambda d: d.get("right lang cod") == "es", "Spanish stored as the target")

        self.click(self.find(app, "Offline"))
        self.session.wait_until(lambda: display.title(window) == "Offline", "the title to say Offline")
        self.click(self.find(app, "consoleFld"))
        display.type("Good morning")
        view = self.find(app, "txtVw")
        self.session.wait_until(lambda: "Buenos días" in view.text(), "the offline translation to show")

        # A pair that is not installed says which are, and asks no online service instead.
        self.choose_language(app, "Translate to", "Germ")
        self.session.wait_until(
            lambda: view.text().startswith("No offline translation from English to German is installed."),
            "the message about the missing pair")
        self.assertIn("English \u2192 Spanish", view.text())
        self.assertEqual(display.title(window), "Offline")


if __name__ == "__main__":
    main()
