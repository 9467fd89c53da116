#include "settings/AtomicFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

namespace verbaloom {
namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTempMark = ".tmp-";
constexpr int kMaxLinkHops = 40;

// Closes a descriptor when it leaves scope, which also drops any flock on it.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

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
  Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() >= 0) ::fsync(fd.get());
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// "<name>.tmp-<pid>-XXXXXX", and "<name>.tmp-XXXXXX" as earlier versions named them.
bool isOurTemporary(std::string_view entry, std::string_view name) {
  if (entry.size() <= name.size() + kTempMark.size()) return false;
  if (entry.substr(0, name.size()) != name) return false;
  entry.remove_prefix(name.size());
  if (entry.substr(0, kTempMark.size()) != kTempMark) return false;
  entry.remove_prefix(kTempMark.size());
  if (const auto dash = entry.find('-'); dash != std::string_view::npos) {
    const std::string_view pid = entry.substr(0, dash);
    if (pid.empty()) return false;
    for (const char c : pid)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    entry.remove_prefix(dash + 1);
  }
  if (entry.size() != 6) return false;
  for (const char c : entry)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

fs::path folderOf(const fs::path& file) {
  return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// A fresh temporary beside `target`, locked. A sweep may take a new file in the moment
// between its creation and our lock; then the name no longer leads to our file and we try
// again under a new name.
int createLockedTemporary(const fs::path& target, std::string& name) {
  const std::string base = (folderOf(target) / target.filename()).string() +
                           std::string(kTempMark) + std::to_string(::getpid()) + "-";
  for (int attempt = 0; attempt < 5; ++attempt) {
    name = base + "XXXXXX";
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat ours = {};
    struct stat named = {};
    if (::flock(fd, LOCK_EX) == 0 && ::fstat(fd, &ours) == 0 &&
        ::lstat(name.c_str(), &named) == 0 && sameFile(ours, named))
      return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

}  // namespace

FileRead readWholeFile(const fs::path& file) {
  FileRead result;
  Fd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    // A path through a plain file (ENOTDIR) names nothing, like a missing file.
    result.kind =
        errno == ENOENT || errno == ENOTDIR ? FileRead::Kind::missing : FileRead::Kind::unreadable;
    result.error = errno;
    return result;
  }
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      result.kind = FileRead::Kind::unreadable;
      result.error = errno;
      result.text.clear();
      return result;
    }
    result.text.append(buf, static_cast<std::size_t>(n));
  }
  result.kind = FileRead::Kind::read;
  return result;
}

fs::path followLinks(const fs::path& file) {
  fs::path current = file;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(current, ec))) return current;
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) return current;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current;
}

std::string replaceAtomically(const fs::path& target, const std::string& data) {
  const fs::path dir = folderOf(target);
  std::string tmp;
  Fd fd(createLockedTemporary(target, tmp));
  if (fd.get() < 0) return "cannot create a file in " + dir.string() + ": " + std::strerror(errno);

  // The replacement keeps the permissions the user gave the file; a new file is private.
  struct stat existing = {};
  if (::stat(target.c_str(), &existing) == 0)
    static_cast<void>(::fchmod(fd.get(), existing.st_mode & 07777));

  // The rename happens while the lock is still held, so a sweep can never see our
  // temporary unlocked under its temporary name.
  if (!writeAll(fd.get(), data) || ::fsync(fd.get()) != 0 ||
      std::rename(tmp.c_str(), target.c_str()) != 0) {
    std::string why = std::strerror(errno);
    ::unlink(tmp.c_str());
    return why;
  }
  fsyncDir(dir);
  if (!fd.close()) return std::strerror(errno);
  return {};
}

int sweepStaleTemporaries(const fs::path& target) {
  const std::string name = target.filename().string();
  std::error_code ec;
  int removed = 0;
  for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path path = it->path();
    if (!isOurTemporary(path.filename().string(), name)) continue;
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat opened = {};
    struct stat named = {};
    if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
    // A live writer holds its lock until the file has its final name.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) continue;
    if (::lstat(path.c_str(), &named) != 0 || !sameFile(opened, named)) continue;
    if (::unlink(path.c_str()) == 0) ++removed;
  }
  return removed;
}

}  // namespace verbaloom
