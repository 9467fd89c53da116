// Opening the history file, and the faults of the file itself: where it lives, its mode,
// a damaged file moved aside, an unwritable folder turning the history off.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "history/HistorySchema.h"
#include "history/HistoryStore.h"
#include "history/Sqlite.h"

namespace verbaloom {
namespace fs = std::filesystem;
namespace {

struct Damaged {
  std::string why;
};

// SQLite's reports may run over several lines; the user gets one.
std::string oneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  return fs::path(file.string() + suffix);
}

// The file exists before SQLite opens it, readable by its owner alone; the write-ahead log
// and the shared-memory index take the same mode from it.
std::string createPrivately(const fs::path& file) {
  std::error_code error;
  fs::create_directories(file.parent_path(), error);
  if (error) return "cannot create " + file.parent_path().string() + ": " + error.message();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return "cannot open " + file.string() + ": " + std::strerror(errno);
  struct stat status = {};
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  if (regular && (status.st_mode & 0077) != 0) ::fchmod(fd, 0600);
  ::close(fd);
  return regular ? std::string() : file.string() + " is not a regular file";
}

std::unique_ptr<sqlite::Database> openChecked(const fs::path& file) {
  auto db = std::make_unique<sqlite::Database>(file);
  db->execute("PRAGMA busy_timeout = 2000");
  // A newer program's file is not touched, not even switched to the log.
  if (const auto version = db->integer("PRAGMA user_version"); version > historySchemaVersion)
    throw NewerHistory("it was written by a newer version of Verbaloom (schema " +
                       std::to_string(version) + ")");
  auto mode = db->prepare("PRAGMA journal_mode = WAL");
  if (!mode.step() || mode.text(0) != "wal")
    throw sqlite::Error(8 /* SQLITE_READONLY */, "the write-ahead log cannot be used");
  mode.reset();
  // In WAL mode a commit that reached the log survives the process being killed; deleted
  // entries are overwritten rather than left in free pages.
  db->execute("PRAGMA synchronous = NORMAL; PRAGMA secure_delete = ON");
  migrateHistory(*db);
  auto check = db->prepare("PRAGMA quick_check(1)");
  if (!check.step() || check.text(0) != "ok")
    throw sqlite::Error(11 /* SQLITE_CORRUPT */, check.text(0));
  return db;
}

}  // namespace

fs::path HistoryStore::userFile() {
  fs::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
    base = data;
  } else {
    const char* home = std::getenv("HOME");
    base = fs::path(home != nullptr ? home : "") / ".local" / "share";
  }
  return base / "Verbaloom" / "history.sqlite3";
}

HistoryStore::HistoryStore(const fs::path& file, std::ostream& warnings)
    : file_(file), warnings_(warnings) {
  try {
    open(file);
  } catch (const Damaged& damaged) {
    moveAside(file, damaged.why);
    try {
      open(file);
    } catch (const Damaged& again) {
      turnOff("the new history file is damaged too (" + again.why + ")");
    }
  }
}

HistoryStore::~HistoryStore() = default;

bool HistoryStore::open(const fs::path& file) {
  if (std::string failure = createPrivately(file); !failure.empty()) {
    turnOff(failure);
    return false;
  }
  try {
    db_ = openChecked(file);
    return true;
  } catch (const NewerHistory& newer) {
    turnOff(file.string() + " is kept as it is: " + newer.what());
  } catch (const sqlite::Error& error) {
    if (error.damaged()) throw Damaged{error.what()};
    turnOff(file.string() + " cannot be written (" + error.what() + ")");
  }
  return false;
}

void HistoryStore::moveAside(const fs::path& file, const std::string& damage) {
  const std::string why = oneLine(damage);
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  const fs::path aside = withSuffix(file, ".damaged-" + std::to_string(seconds));
  std::error_code error;
  fs::rename(file, aside, error);
  // The log may hold what the damaged file lacks: it goes along; the index is rebuilt.
  std::error_code ignored;
  fs::rename(withSuffix(file, "-wal"), withSuffix(aside, "-wal"), ignored);
  fs::remove(withSuffix(file, "-shm"), ignored);
  if (error) {
    warnings_ << "verbaloom: the history file " << file.string() << " is damaged (" << why
              << ") and cannot be moved aside: " << error.message() << std::endl;
    return;
  }
  warnings_ << "verbaloom: the history file " << file.string() << " is damaged (" << why
            << "); moved it to " << aside.string() << " and started a new one" << std::endl;
}

void HistoryStore::turnOff(const std::string& why) {
  db_.reset();
  offReason_ = "The history is off for this session: " + oneLine(why) + ".";
  warnings_ << "verbaloom: " << offReason_ << std::endl;
}

}  // namespace verbaloom
