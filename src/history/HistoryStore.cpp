// What the history keeps and finds. Every call is one statement or one transaction, so a
// process killed at any moment leaves the file as of the last commit.
#include "history/HistoryStore.h"

#include <limits>

#include "history/SearchTerms.h"
#include "history/Sqlite.h"

namespace verbaloom {
namespace {

constexpr const char* kColumns =
    "SELECT id, last_time, count, text, result, service, source, target, way FROM translations ";
constexpr const char* kNewestFirst = " ORDER BY id DESC";

HistoryEntry readEntry(const sqlite::Statement& row) {
  return HistoryEntry{row.integer(0), row.integer(1), row.integer(2), row.text(3), row.text(4),
                      row.text(5),    row.text(6),    row.text(7),    row.text(8)};
}

std::vector<HistoryEntry> readAll(sqlite::Statement& statement) {
  std::vector<HistoryEntry> entries;
  while (statement.step()) entries.push_back(readEntry(statement));
  return entries;
}

// The ids of the first page of entries matching the typed text, by word prefixes, and for
// scripts without spaces also by substring. Each index is read from the newest entry down
// and stops at a page's worth, so a word found everywhere costs no more than a rare one.
std::string matchingIds(const SearchTerms& terms) {
  std::string ids =
      "SELECT rowid FROM (SELECT rowid FROM translation_words WHERE translation_words MATCH ?1 "
      "AND rowid < ?4 ORDER BY rowid DESC LIMIT ?6)";
  if (terms.substring.empty()) return ids;
  if (terms.substringShort)
    return ids +
           " UNION SELECT id FROM (SELECT id FROM translations WHERE (instr(text, ?2) > 0 "
           "OR instr(result, ?2) > 0) AND id < ?4 ORDER BY id DESC LIMIT ?6)";
  return ids +
         " UNION SELECT rowid FROM (SELECT rowid FROM translation_trigrams WHERE "
         "translation_trigrams MATCH ?2 AND rowid < ?4 ORDER BY rowid DESC LIMIT ?6)";
}

}  // namespace

template <typename Work>
auto HistoryStore::guarded(Work&& work) -> decltype(work()) {
  using Result = decltype(work());
  if (!db_) return Result();
  try {
    return work();
  } catch (const sqlite::Error& error) {
    // A query the index refuses finds nothing; only a fault of the file turns it off.
    if (!error.damaged() && !error.unwritable()) return Result();
    if (error.damaged())
      turnOff(file_.string() + " is damaged (" + error.what() +
              "); it is moved aside at the next start");
    else
      turnOff(file_.string() + " cannot be written (" + error.what() + ")");
  }
  return Result();
}

void HistoryStore::keep(const HistoryEntry& entry) {
  guarded([&] {
    db_->prepare(
           "INSERT INTO translations (text, result, service, source, target, way, first_time, "
           "last_time) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?7) "
           "ON CONFLICT (text, service, source, target) DO UPDATE SET result = excluded.result, "
           "way = excluded.way, last_time = max(last_time, excluded.last_time), "
           "count = count + 1, id = (SELECT max(id) FROM translations) + 1")
        .bind(1, entry.text)
        .bind(2, entry.result)
        .bind(3, entry.service)
        .bind(4, entry.source)
        .bind(5, entry.target)
        .bind(6, entry.way)
        .bind(7, entry.time)
        .run();
  });
}

std::vector<HistoryEntry> HistoryStore::search(const HistoryQuery& query) {
  return guarded([&] {
    const SearchTerms terms = searchTerms(query.typed);
    std::string sql = kColumns;
    sql += terms.words.empty() ? "WHERE id < ?4" : "WHERE id IN (" + matchingIds(terms) + ")";
    sql += kNewestFirst;
    sql += " LIMIT ?6";
    auto statement = db_->prepare(sql);
    if (!terms.words.empty()) statement.bind(1, terms.words);
    if (!terms.substring.empty())
      statement.bind(2, terms.substringShort ? terms.plain : terms.substring);
    statement.bind(4, query.after ? query.after->id : std::numeric_limits<std::int64_t>::max());
    statement.bind(6, static_cast<std::int64_t>(query.limit));
    return readAll(statement);
  });
}

std::vector<HistoryEntry> HistoryStore::entries(const std::vector<std::int64_t>& ids) {
  return guarded([&] {
    if (ids.empty()) {
      auto statement = db_->prepare(std::string(kColumns) + kNewestFirst);
      return readAll(statement);
    }
    // The chosen ids go through a temporary table rather than a statement of their own
    // length: a selection may hold more ids than a statement takes parameters.
    db_->execute("CREATE TEMP TABLE IF NOT EXISTS chosen (id INTEGER PRIMARY KEY)");
    db_->execute("DELETE FROM temp.chosen");
    auto add = db_->prepare("INSERT OR IGNORE INTO temp.chosen VALUES (?1)");
    for (const std::int64_t id : ids) add.bind(1, id).run();
    auto statement = db_->prepare(std::string(kColumns) + "WHERE id IN temp.chosen" + kNewestFirst);
    return readAll(statement);
  });
}

void HistoryStore::remove(const std::vector<std::int64_t>& ids) {
  guarded([&] {
    db_->transaction([&] {
      auto statement = db_->prepare("DELETE FROM translations WHERE id = ?1");
      for (const std::int64_t id : ids) statement.bind(1, id).run();
    });
  });
}

void HistoryStore::clear() {
  guarded([&] {
    db_->execute("DELETE FROM translations");
    // What was forgotten leaves the log too, not only the database.
    db_->execute("PRAGMA wal_checkpoint(TRUNCATE)");
  });
}

void HistoryStore::forgetBefore(std::int64_t time) {
  guarded(
      [&] { db_->prepare("DELETE FROM translations WHERE last_time < ?1").bind(1, time).run(); });
}

}  // namespace verbaloom
