/*
 * Builds one large history file per process for the history benchmarks. Scratch makes a fresh
 * temporary folder and removes it again when it is destroyed at exit. fill first lets HistoryStore
 * create the schema, then writes kLargeHistoryRows rows straight through SQLite. largeHistory runs
 * both steps on its first call through function-local statics and returns the same path
 * afterwards.
 */
#include "LargeHistory.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

#include "history/HistoryStore.h"

namespace verbaloom::bench {
namespace {

// Eight of these words are drawn for each row.
constexpr std::array kWords{
    "the",    "house",  "garden", "Straße",  "Grüße",   "café",    "école", "morning", "evening",
    "bread",  "butter", "water",  "weather", "journey", "station", "train", "ticket",  "money",
    "friend", "family", "window", "table",   "chair",   "apple",   "pear",  "cherry"};
// One row in ten also gets one of these sentences, taken in turn.
constexpr std::array kJapanese{"東京タワーに行きました", "駅はどこですか", "ありがとうございます",
                               "今日はいい天気ですね", "日本語を勉強しています"};

struct Scratch {
  Scratch() {
    // mkdtemp overwrites the trailing XXXXXX in place, so the pattern must sit in a writable
    // buffer.
    std::string pattern = (std::filesystem::temp_directory_path() / "verbaloom-bench-XXXXXX");
    folder = ::mkdtemp(pattern.data());
    file = folder / "history.sqlite3";
  }
  ~Scratch() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  std::filesystem::path file;
};

void fill(const std::filesystem::path& file) {
  {
    std::ostringstream warnings;
    // The store is closed at the end of its scope, so the schema is on disk before the raw
    // connection opens the file.
    HistoryStore schema(file, warnings);  // the schema, as the program makes it
  }
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  // One transaction holds all rows, so there is a single commit instead of one per insert.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO translations (text, result, service, source, target, way, "
      "first_time, last_time) VALUES (?1, ?2, 'Google', 'en', 'de', 'typed', ?3, ?3)",
      -1, &insert, nullptr);
  // The fixed seed gives the same texts on every run.
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
  for (int row = 0; row < kLargeHistoryRows; ++row) {
    std::string text = "entry" + std::to_string(row);
    // This applies to rows 0, 10, 20 and so on. For example, row 30 gives (30 / 10) % 5 = 3, the
    // fourth sentence.
    if (row % 10 == 0) text += std::string(" ") + kJapanese[static_cast<std::size_t>(row / 10) % 5];
    for (int n = 0; n < 8; ++n) text += std::string(" ") + kWords[word(random)];
    // Rows 0, 1000, 2000 and so on get the word: 100 of the 100,000 rows.
    if (row % 1000 == 0) text += " rareword";
    const std::string result = "[de] " + text;
    sqlite3_bind_text(insert, 1, text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, result.c_str(), -1, SQLITE_TRANSIENT);
    // first_time and last_time both come from ?3, which grows by 1000 per row, so a higher row
    // number is a later time.
    sqlite3_bind_int64(insert, 3, 1700000000000LL + row * 1000LL);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  // A TRUNCATE checkpoint copies the write-ahead log into the main file and empties the log, so
  // the benchmarks open a file with no pending log.
  sqlite3_exec(db, "COMMIT; PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

}  // namespace

const std::filesystem::path& largeHistory() {
  static Scratch scratch;
  // The comma expression runs fill once, under the language's thread-safe static initialisation,
  // after scratch is constructed.
  static const bool filled = (fill(scratch.file), true);
  (void)filled;
  return scratch.file;
}

}  // namespace verbaloom::bench
