// The export formats against small fixtures whose texts hold the separators themselves.
#include <gtest/gtest.h>

#include <sstream>

#include "HistoryFixture.h"
#include "history/ExportFile.h"
#include "history/HistoryExport.h"

namespace verbaloom {
namespace {
using namespace testing_history;

// 2026-12-13T09:30:00Z and a second later.
constexpr std::int64_t kMorning = 1797154200000;

// These are passed to writeExport in this order. Their texts hold commas, quotes, tabs, line
// breaks and markup characters, so each format's escaping shows; the last entry has time zero,
// which prints as the epoch.
const std::vector<HistoryEntry> kFixture = {
    {7, kMorning, 2, "Hello, \"world\"", "Hallo, \u201eWelt\u201c", "Google", "en", "de", "typed"},
    {3, kMorning + 1000, 1, "line one\nline two\tand a tab", "Zeile eins\r\nZeile <zwei>",
     "Microsoft", "en", "zh-CN", "hand-off"},
    {1, 0, 1, "plain", "schlicht & einfach", "Yandex", "en", "de", "copied"},
};

// Writes the fixture into memory so that the whole output can be compared as a single string.
std::string exported(ExportFormat format) {
  std::ostringstream out;
  writeExport(out, format, kFixture);
  return out.str();
}

// A field holding a comma, quote or line break is quoted, with its inner quotes doubled; other
// fields stay bare, even with & or spaces. Rows end in CRLF, and line breaks inside a quoted field
// are kept as they are.
TEST(HistoryExportTest, TheTableIsRfc4180WithAHeaderRow) {
  EXPECT_EQ(exported(ExportFormat::table),
            "time,text,result,service,source,target,way,count\r\n"
            "2026-12-13T09:30:00Z,\"Hello, \"\"world\"\"\",\"Hallo, \u201eWelt\u201c\",Google,en,"
            "de,typed,2\r\n"
            "2026-12-13T09:30:01Z,\"line one\nline two\tand a tab\",\"Zeile eins\r\nZeile "
            "<zwei>\",Microsoft,en,zh-CN,hand-off,1\r\n"
            "1970-01-01T00:00:00Z,plain,schlicht & einfach,Yandex,en,de,copied,1\r\n");
}

// Markup characters become entities, a tab becomes &#9; and both LF and CRLF become <br>, so no
// field can break its line or its column.
TEST(HistoryExportTest, NotesHaveOneLineEachWithFrontBackAndThePairAsTag) {
  EXPECT_EQ(exported(ExportFormat::notes),
            "#separator:tab\n#html:true\n#tags column:3\n"
            "Hello, &quot;world&quot;\tHallo, \u201eWelt\u201c\ten-de\n"
            "line one<br>line two&#9;and a tab\tZeile eins<br>Zeile &lt;zwei&gt;\ten-zh-CN\n"
            "plain\tschlicht &amp; einfach\ten-de\n");
}

TEST(HistoryExportTest, TheFormatComesFromTheFileName) {
  const std::vector<std::pair<std::string, std::optional<ExportFormat>>> cases = {
      {"words.csv", ExportFormat::table}, {"WORDS.CSV", ExportFormat::table},
      {"cards.tsv", ExportFormat::notes}, {"cards.txt", ExportFormat::notes},
      {"a.csv.txt", ExportFormat::notes}, {"history", std::nullopt},
      {"history.json", std::nullopt},     {".csv", std::nullopt},
  };
  for (const auto& [name, format] : cases) EXPECT_EQ(exportFormatFor(name), format) << name;
}

TEST(HistoryExportTest, TheCommandWritesTheWholeHistoryOrSaysWhyNot) {
  testing_files::TempDir dir;
  const auto history = dir.path() / "history.sqlite3";
  std::ostringstream errors;
  // No history yet: an empty export, and no history file made for it.
  EXPECT_EQ(exportHistoryCommand(history, dir.path() / "empty.csv", errors), 0);
  EXPECT_EQ(testing_files::readFile(dir.path() / "empty.csv"),
            "time,text,result,service,source,target,way,count\r\n");
  EXPECT_FALSE(std::filesystem::exists(history));
  {
    std::ostringstream ignored;
    // Scoped so that the store is closed before the next export reads the file.
    HistoryStore store(history, ignored);
    store.keep(kFixture[2]);
    store.keep(kFixture[0]);
  }
  // The two entries were kept oldest first, yet the export lists the newer one first.
  EXPECT_EQ(exportHistoryCommand(history, dir.path() / "cards.txt", errors), 0);
  EXPECT_EQ(testing_files::readFile(dir.path() / "cards.txt"),
            "#separator:tab\n#html:true\n#tags column:3\n"
            "Hello, &quot;world&quot;\tHallo, \u201eWelt\u201c\ten-de\n"
            "plain\tschlicht &amp; einfach\ten-de\n");
  EXPECT_EQ(errors.str(), "");

  // An unknown extension returns 2 and a missing folder returns 1; each writes exactly one line to
  // errors, as the newline count below checks.
  EXPECT_EQ(exportHistoryCommand(history, dir.path() / "cards.json", errors), 2);
  EXPECT_EQ(exportHistoryCommand(history, dir.path() / "missing" / "cards.csv", errors), 1);
  const std::string told = errors.str();
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 2) << told;
  EXPECT_NE(told.find("cards.json: unknown export format"), std::string::npos) << told;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "cards.json"));
}

}  // namespace
}  // namespace verbaloom
