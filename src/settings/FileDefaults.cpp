#include "settings/FileDefaults.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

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

bool writeAll(int fd, const std::string& data) {
  const char* p = data.data();
  std::size_t left = data.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

void fsyncDir(const fs::path& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

FileDefaults::FileDefaults(fs::path file) : file_(std::move(file)) {
  std::error_code ec;
  if (!fs::exists(file_, ec)) return;
  std::ifstream in(file_, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) {
    warn("could not read settings file " + file_.string() + "; starting with empty settings");
    return;
  }
  if (auto parsed = parseDefaults(buffer.str())) {
    values_ = std::move(*parsed);
    return;
  }
  // Keep the unreadable file for the user to inspect instead of overwriting it.
  // Two unreadable files met within one second must not share a name: the second would
  // replace the first.
  const std::string stem = file_.string() + ".corrupt-" + timestamp();
  fs::path aside = stem;
  for (int n = 2; fs::exists(aside, ec) && n < 1000; ++n) aside = stem + "-" + std::to_string(n);
  fs::rename(file_, aside, ec);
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
    persistLocked();
  }
  observers_.notifyAll();
}

void FileDefaults::removeObjectForKey(const std::string& key) {
  {
    std::lock_guard lock(mutex_);
    values_.erase(key);
    persistLocked();
  }
  observers_.notifyAll();
}

ObserverHandle FileDefaults::addObserver(Observer observer) {
  return observers_.add(std::move(observer));
}

void FileDefaults::persistLocked() const {
  const fs::path dir = file_.parent_path().empty() ? fs::path(".") : file_.parent_path();
  std::error_code ec;
  fs::create_directories(dir, ec);

  std::string tmpl = (dir / (file_.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    warn("could not save settings in " + dir.string() + ": " + std::strerror(errno));
    return;
  }
  const std::string data = serializeDefaults(values_);
  const bool written = writeAll(fd, data) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || std::rename(tmpl.c_str(), file_.c_str()) != 0) {
    warn("could not save settings to " + file_.string() + ": " + std::strerror(errno));
    ::unlink(tmpl.c_str());
    return;
  }
  fsyncDir(dir);
}

}  // namespace verbaloom
