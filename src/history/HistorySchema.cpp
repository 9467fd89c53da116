// Each step takes the file from one version to the next and never changes afterwards: a
// file written by any earlier release reaches the current shape by running the steps it
// has not seen, in order.
#include "history/HistorySchema.h"

#include <array>
#include <string>
#include <string_view>

#include "history/Sqlite.h"

namespace verbaloom {
namespace {

// 1: the translations, one row per text, service and pair, newest first by an index.
constexpr std::string_view kVersion1 = R"(
CREATE TABLE translations (
  id INTEGER PRIMARY KEY,
  text TEXT NOT NULL,
  result TEXT NOT NULL,
  service TEXT NOT NULL,
  source TEXT NOT NULL,
  target TEXT NOT NULL,
  way TEXT NOT NULL,
  first_time INTEGER NOT NULL,
  last_time INTEGER NOT NULL,
  count INTEGER NOT NULL DEFAULT 1,
  UNIQUE (text, service, source, target)
);
CREATE INDEX translations_by_time ON translations (last_time, id);
)";

// 2: the full-text indexes over the text and the result, kept by triggers. Words: prefixes,
// any case, diacritics ignored. Trigrams: substrings, for scripts written without spaces.
// An entry shown again takes a new id, so that ids run in the order entries were last shown
// and a search can stop at its first page.
constexpr std::string_view kVersion2 = R"(
CREATE VIRTUAL TABLE translation_words USING fts5 (
  text, result, content = 'translations', content_rowid = 'id',
  tokenize = 'unicode61 remove_diacritics 2'
);
CREATE VIRTUAL TABLE translation_trigrams USING fts5 (
  text, result, content = 'translations', content_rowid = 'id', tokenize = 'trigram'
);
CREATE TRIGGER translations_added AFTER INSERT ON translations BEGIN
  INSERT INTO translation_words (rowid, text, result) VALUES (new.id, new.text, new.result);
  INSERT INTO translation_trigrams (rowid, text, result) VALUES (new.id, new.text, new.result);
END;
CREATE TRIGGER translations_removed AFTER DELETE ON translations BEGIN
  INSERT INTO translation_words (translation_words, rowid, text, result)
    VALUES ('delete', old.id, old.text, old.result);
  INSERT INTO translation_trigrams (translation_trigrams, rowid, text, result)
    VALUES ('delete', old.id, old.text, old.result);
END;
CREATE TRIGGER translations_changed AFTER UPDATE ON translations BEGIN
  INSERT INTO translation_words (translation_words, rowid, text, result)
    VALUES ('delete', old.id, old.text, old.result);
  INSERT INTO translation_trigrams (translation_trigrams, rowid, text, result)
    VALUES ('delete', old.id, old.text, old.result);
  INSERT INTO translation_words (rowid, text, result) VALUES (new.id, new.text, new.result);
  INSERT INTO translation_trigrams (rowid, text, result) VALUES (new.id, new.text, new.result);
END;
INSERT INTO translation_words (translation_words) VALUES ('rebuild');
INSERT INTO translation_trigrams (translation_trigrams) VALUES ('rebuild');
)";

constexpr std::array<std::string_view, historySchemaVersion> kSteps{kVersion1, kVersion2};

}  // namespace

void migrateHistory(sqlite::Database& db) {
  const auto version = db.integer("PRAGMA user_version");
  if (version > historySchemaVersion)
    throw NewerHistory("it was written by a newer version of Verbaloom (schema " +
                       std::to_string(version) + ")");
  for (auto next = version; next < historySchemaVersion; ++next) {
    db.transaction([&] {
      db.execute(kSteps[static_cast<std::size_t>(next)]);
      db.execute("PRAGMA user_version = " + std::to_string(next + 1));
    });
  }
}

}  // namespace verbaloom
