#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "history/HistoryEntry.h"

namespace verbaloom {

namespace sqlite {
class Database;
}

// Where one page of a listing ends: the next page starts after the entry with this id.
struct HistoryCursor {
  std::int64_t id = 0;
};

// One page of entries, the last shown first, whose text or result matches what was typed (all
// entries when nothing was).
struct HistoryQuery {
  HistoryQuery(std::string typedText = {}, std::optional<HistoryCursor> start = std::nullopt,
               std::size_t most = 100)
      : typed(std::move(typedText)), after(start), limit(most) {}
  std::string typed;
  std::optional<HistoryCursor> after;
  std::size_t limit = 100;
};

// The translation history in one SQLite file, on one connection: whoever owns the store
// uses it from one thread at a time. It never throws. A file that is not a database or is
// damaged is moved aside once (one line on `warnings`) and a new one started; a file or
// folder that cannot be written turns the store off, and every call then does nothing.
class HistoryStore {
 public:
  explicit HistoryStore(const std::filesystem::path& file, std::ostream& warnings);
  ~HistoryStore();
  HistoryStore(const HistoryStore&) = delete;
  HistoryStore& operator=(const HistoryStore&) = delete;

  // $XDG_DATA_HOME/Verbaloom/history.sqlite3, else under ~/.local/share.
  static std::filesystem::path userFile();

  bool isOn() const { return db_ != nullptr; }
  // Why the store is off, in words the History window can show; empty while it is on.
  const std::string& offReason() const { return offReason_; }

  // Keeps a shown translation; the same text, service and pair again updates the entry's
  // result, time and way, counts it and gives it a new id (ids run in the order entries were
  // last shown).
  void keep(const HistoryEntry& entry);
  std::vector<HistoryEntry> search(const HistoryQuery& query);
  // The entries with these ids (all when none are given), the last shown first.
  std::vector<HistoryEntry> entries(const std::vector<std::int64_t>& ids = {});
  void remove(const std::vector<std::int64_t>& ids);
  void clear();
  // Forgets what was last shown before `time` (milliseconds since the epoch).
  void forgetBefore(std::int64_t time);

 private:
  bool open(const std::filesystem::path& file);
  void moveAside(const std::filesystem::path& file, const std::string& why);
  template <typename Work>
  auto guarded(Work&& work) -> decltype(work());
  void turnOff(const std::string& why);

  std::filesystem::path file_;
  std::ostream& warnings_;
  std::unique_ptr<sqlite::Database> db_;
  std::string offReason_;
};

}  // namespace verbaloom
