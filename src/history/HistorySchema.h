#pragma once

#include <stdexcept>

namespace verbaloom {

namespace sqlite {
class Database;
}

// The schema version this program writes (PRAGMA user_version).
inline constexpr int historySchemaVersion = 2;

// Brings a history database of any earlier version (0: a new file) to the current one,
// each step in its own transaction. A file from a newer program is left as it is and
// refused with NewerHistory.
void migrateHistory(sqlite::Database& db);

struct NewerHistory : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace verbaloom
