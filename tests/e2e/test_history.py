"""The translation history: what the window shows is kept, found again by searching, shown
again with no request, and exported."""

import csv
import io
import os

from harness import GOOGLE_PATH
from program_case import RETURNING_USER, ProgramCase, main


class HistoryTest(ProgramCase):
    def google_texts(self):
        return [r.arg("q") for r in self.session.server.received(GOOGLE_PATH)]

    def translate_typed(self, app, text):
        console = self.find(app, "consoleFld")
        self.click(console)
        self.session.display.key("ctrl+a")
        self.session.display.type(text)
        self.wait_result(app, f"[de] {text}")

    def history_rows(self, app):
        """The texts in the History window's list, top to bottom."""
        table = self.find(app, "historyList")
        return [cell.name for cell in table.walk() if cell.name.startswith("word ")]

    def export(self, name):
        target = os.path.join(self.session.dir, name)
        exporter = self.session.launch([self.session.program, "--export-history", target])
        self.assertEqual(exporter.wait_exit(), 0, exporter.errors())
        with open(target, encoding="utf-8", newline="") as f:
            return f.read()

    def test_kept_translations_are_found_shown_without_a_request_and_exported(self):
        app, window = self.start_translator(RETURNING_USER)
        for text in ("word apple", "word pear", "word cherry"):
            self.translate_typed(app, text)
        self.assertEqual(self.google_texts(), ["word apple", "word pear", "word cherry"])

        # Ctrl+H on the translator window opens the History window, newest first.
        display = self.session.display
        display.activate(window)
        self.session.wait_until(lambda: display.active_window() == window, "the window to take the focus")
        display.key("ctrl+h")
        history = display.wait_window("History", pid=app.pid)
        self.session.wait_until(
            lambda: self.history_rows(app) == ["word cherry", "word pear", "word apple"],
            "the three translations in the History window",
        )

        # The search narrows the list as the user types; Return shows the first match.
        search = self.find(app, "searchFld")
        self.click(search)
        display.type("PEA")
        self.session.wait_until(lambda: self.history_rows(app) == ["word pear"], "the list narrowed to the pear")
        display.key("Return")
        self.wait_result(app, "[de] word pear")
        self.assertEqual(self.find(app, "consoleFld").text(), "word pear")
        self.assertEqual(display.title(window), "Google")
        # Shown from the history: nothing was asked of the server.
        self.assertEqual(self.google_texts(), ["word apple", "word pear", "word cherry"])
        self.assertTrue(display.search(name="History", pid=app.pid))

        # The whole history, exported while the program runs, reads back as it was kept.
        table = list(csv.DictReader(io.StringIO(self.export("history.csv"))))
        self.assertEqual([row["text"] for row in table], ["word cherry", "word pear", "word apple"])
        self.assertEqual({row["result"] for row in table},
                         {"[de] word cherry", "[de] word pear", "[de] word apple"})
        self.assertEqual({(row["service"], row["source"], row["target"], row["way"]) for row in table},
                         {("Google", "en", "de", "typed")})
        notes = self.export("cards.tsv").splitlines()
        self.assertEqual(notes[3:], [f"word {w}\t[de] word {w}\ten-de" for w in ("cherry", "pear", "apple")])

        # Through the window, the chosen row alone (all rows when none is chosen), in the
        # format the file name asks for.
        target = os.path.join(self.session.dir, "chosen.tsv")
        self.find(app, "exportBtn").act()
        dialog = display.wait_window("Export the selected translations", pid=app.pid)
        display.activate(dialog)
        self.session.wait_until(lambda: display.active_window() == dialog, "the file dialog to take the focus")
        display.key("ctrl+a")
        display.type(target)
        display.key("Return")
        self.session.wait_until(lambda: os.path.exists(target), "the export to be written")
        with open(target, encoding="utf-8") as f:
            self.assertEqual(f.read().splitlines()[3:], ["word pear\t[de] word pear\ten-de"])

        # Delete removes the chosen rows, from the list and from the file.
        display.activate(history)
        self.session.wait_until(lambda: display.active_window() == history, "the History window to take the focus")
        self.click(search)
        display.key("ctrl+a", "BackSpace")
        self.session.wait_until(lambda: len(self.history_rows(app)) == 3, "the whole list again")
        apple = self.find(app, "historyList").find(name="word apple")
        self.click(apple)
        self.session.wait_until(lambda: "selected" in apple.states(), "the apple's row chosen")
        display.key("Delete")
        self.session.wait_until(lambda: self.history_rows(app) == ["word cherry", "word pear"], "the apple removed")
        self.assertNotIn("word apple", self.export("after-delete.csv"))

        # Escape closes the History window.
        display.activate(history)
        self.session.wait_until(lambda: display.active_window() == history, "the History window to take the focus")
        display.key("Escape")
        self.session.wait_until(lambda: not display.search(name="History", pid=app.pid), "the History window to close")

    def test_switching_the_history_off_keeps_nothing_more_and_can_forget_what_was_kept(self):
        app, _ = self.start_translator(RETURNING_USER)
        self.translate_typed(app, "word kept")
        self.open_settings(app)
        keep = self.find(app, "keepHistoryBox")
        self.assertIn("checked", keep.states())  # on by default
        self.session.a11y.wait_find(app.pid, contains="/Verbaloom/history.sqlite3")
        self.click(keep)
        self.session.wait_defaults(lambda d: d.get("keep history") is False, "keep history = false")
        # Asked once whether to forget what is kept; yes.
        self.session.a11y.wait_find(app.pid, role="push button", name="Yes").act()
        self.session.wait_until(lambda: "word kept" not in self.export("cleared.csv"), "the history forgotten")
        self.translate_typed(app, "word unkept")
        self.assertEqual(self.export("still-empty.csv").splitlines(),
                         ["time,text,result,service,source,target,way,count"])


if __name__ == "__main__":
    main()
