#include "settings/FileDefaults.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <system_error>

#include "settings/AtomicFile.h"
#include "settings/DefaultsFile.h"

namespace verbaloom {
namespace fs = std::filesystem;

namespace {

void warn(const std::string& line) {
  std::cerr << "verbaloom: " << line << std::endl;
}

std::string timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
  return buf;
}

}  // namespace

FileDefaults::FileDefaults(fs::path file) : file_(std::move(file)) {
  load();
}

void FileDefaults::load() {
  const fs::path target = followLinks(file_);
  sweepStaleTemporaries(target);
  if (target != file_) sweepStaleTemporaries(file_);  // left there before it became a link

  const FileRead read = readWholeFile(target);
  if (read.kind == FileRead::Kind::missing) return;
  if (read.kind == FileRead::Kind::unreadable) {
    saving_ = false;
    warn("cannot read settings file " + file_.string() + " (" + std::strerror(read.error) +
         "); running on first-launch settings, which will not be saved over it");
    return;
  }
  auto document = parseDefaultsDocument(read.text);
  if (!document) {
    moveAside(target);
    return;
  }
  values_ = std::move(document->values);
  kept_ = std::move(document->kept);
}

// Keeps a file that is not a JSON object for the user to inspect instead of overwriting it.
// Through a link, the target moves, so the next write makes a new target and the link stays.
void FileDefaults::moveAside(const fs::path& target) {
  // Two such files met within one second must not share a name: the second would replace
  // the first.
  std::error_code ec;
  const std::string stem = target.string() + ".corrupt-" + timestamp();
  fs::path aside = stem;
  for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = stem + "-" + std::to_string(n);
  fs::rename(target, aside, ec);
  warn("settings file " + file_.string() + " is not a JSON object; moved it to " + aside.string() +
       (ec ? " (failed: " + ec.message() + ")" : "") + " and started with empty settings");
}

fs::path FileDefaults::userFile() {
  fs::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = fs::path(home) / ".config";
  } else {
    base = fs::current_path() / ".config";
  }
  return base / "Verbaloom" / "defaults.json";
}

std::optional<Value> FileDefaults::objectForKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void FileDefaults::setObject(const std::string& key, Value value) {
  {
    std::lock_guard lock(mutex_);
    values_[key] = std::move(value);
    kept_.erase(key);
    persistLocked();
  }
  observers_.notifyAll();
}

void FileDefaults::removeObjectForKey(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    kept_.erase(key);
    persistLocked();
  }
  observers_.notifyAll();
}

ObserverHandle FileDefaults::addObserver(Observer observer) {
  return observers_.add(std::move(observer));
}

void FileDefaults::persistLocked() {
  if (!saving_) return;
  const fs::path target = followLinks(file_);
  std::error_code ec;
  fs::create_directories(target.parent_path().empty() ? fs::path(".") : target.parent_path(), ec);
  // Replacing the file would succeed in a writable folder, and silently make a file the user
  // set read-only writable again.
  if (::access(target.c_str(), W_OK) != 0 && (errno == EACCES || errno == EROFS)) {
    if (!saidReadOnly_)
      warn("settings file " + file_.string() + " is read-only: settings cannot be saved");
    saidReadOnly_ = true;
    return;
  }
  const std::string failure = replaceAtomically(target, serializeDefaults(values_, kept_));
  if (!failure.empty()) warn("could not save settings to " + file_.string() + ": " + failure);
}

}  // namespace verbaloom
