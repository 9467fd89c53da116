#include "services/DebianRelease.h"

#include <charconv>
#include <fstream>
#include <string>

namespace verbaloom {
namespace {

// A value as os-release(5) writes it: bare, or in single or double quotes.
std::string_view unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// The value of `key` on a line of its own ("KEY=value"); a later line wins, as in a shell.
std::optional<std::string_view> valueOf(std::string_view text, std::string_view key) {
  std::optional<std::string_view> found;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
      found = unquoted(line.substr(key.size() + 1));
    }
  }
  return found;
}

}  // namespace

std::optional<DebianRelease> debianReleaseFromOsRelease(std::string_view text) {
  if (valueOf(text, "ID") != "debian") return std::nullopt;
  const auto version = valueOf(text, "VERSION_ID");
  if (!version || version->empty()) return DebianRelease::trixie;
  int major = 0;
  const char* first = version->data();
  const char* last = first + version->size();
  const auto [end, error] = std::from_chars(first, last, major);
  if (error != std::errc{} || (end != last && *end != '.')) return std::nullopt;
  if (major == 12) return DebianRelease::bookworm;
  if (major >= 13) return DebianRelease::trixie;
  return std::nullopt;
}

std::optional<DebianRelease> runningDebianRelease() {
  static const std::optional<DebianRelease> release = [] {
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
      std::ifstream in(path, std::ios::binary);
      if (!in) continue;
      std::string text;
      // A real os-release file is a few hundred bytes; read no further than this.
      constexpr std::size_t kLimit = 64 << 10;
      text.resize(kLimit);
      in.read(text.data(), static_cast<std::streamsize>(kLimit));
      text.resize(static_cast<std::size_t>(in.gcount()));
      return debianReleaseFromOsRelease(text);
    }
    return std::optional<DebianRelease>{};
  }();
  return release;
}

}  // namespace verbaloom
