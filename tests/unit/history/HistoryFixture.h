/*
 * Helpers shared by the history tests: building entries with defaults, listing their texts, and
 * opening the SQLite file directly, outside the store, to seed it or to check it.
 */
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "history/HistoryStore.h"
#include "unit/settings/SettingsFiles.h"

namespace verbaloom::testing_history {

inline HistoryEntry entry(std::string text, std::string result, std::int64_t time,
                          std::string service = "Google", std::string source = "en",
                          std::string target = "de", std::string way = "typed") {
  // Every entry built here has id 0 and count 1, so the tests read ids and counts back from the
  // store.
  return HistoryEntry{0,
                      time,
                      1,
                      std::move(text),
                      std::move(result),
                      std::move(service),
                      std::move(source),
                      std::move(target),
                      std::move(way)};
}

inline std::vector<std::string> texts(const std::vector<HistoryEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.text);
  return out;
}

// Opens a file as another program would, to look at it behind the store's back.
inline std::string integrityCheck(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string answer;
  // Opened read-write without the create flag, so a missing file gives SQLite's error message
  // rather than a new empty database.
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_exec(
        db, "PRAGMA integrity_check",
        [](void* out, int, char** values, char**) {
          *static_cast<std::string*>(out) += values[0] != nullptr ? values[0] : "NULL";
          return 0;
        },
        &answer, nullptr);
  } else {
    // The reason is read from the handle that open_v2 returned; the handle is closed below either
    // way.
    answer = sqlite3_errmsg(db);
  }
  sqlite3_close(db);
  return answer;
}

inline void executeRaw(const std::filesystem::path& file, const std::string& sql) {
  sqlite3* db = nullptr;
  // Unlike integrityCheck, this opens with create, so a seed script can make the file.
  sqlite3_open(file.c_str(), &db);
  char* error = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    const std::string message = error != nullptr ? error : "?";
    sqlite3_free(error);
    sqlite3_close(db);
    // The error text is copied before it is freed, then thrown so that the calling test fails with
    // it.
    throw std::runtime_error(message);
  }
  sqlite3_close(db);
}

}  // namespace verbaloom::testing_history
