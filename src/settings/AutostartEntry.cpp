#include "settings/AutostartEntry.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string_view>
#include <system_error>
#include <utility>

namespace verbaloom {
namespace fs = std::filesystem;

namespace {

// One argument of an Exec line: quoted when it holds anything but plain path characters,
// with the characters the desktop entry format reserves inside quotes escaped. The value is
// a string of the file format too, so each of those backslashes is written doubled.
std::string execArgument(std::string_view arg) {
  bool plain = !arg.empty();
  for (char c : arg) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      std::string_view("/._+-,@").find(c) != std::string_view::npos;
    plain = plain && safe;
  }
  if (plain) return std::string(arg);
  std::string out = "\"";
  for (char c : arg) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') out += "\\\\";
    if (c == '%') out += '%';  // a field code otherwise
    out += c;
  }
  return out + '"';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The value of `key` in the [Desktop Entry] group, or "" when absent.
std::string entryValue(std::istream& in, std::string_view key) {
  std::string line;
  bool inEntry = false;
  std::string value;
  while (std::getline(in, line)) {
    const std::string_view l = trimmed(line);
    if (l.starts_with('[')) {
      inEntry = l == "[Desktop Entry]";
      continue;
    }
    if (!inEntry || !l.starts_with(key)) continue;
    std::string_view rest = trimmed(l.substr(key.size()));
    if (rest.starts_with('=')) value = std::string(trimmed(rest.substr(1)));
  }
  return value;
}

fs::path configHome() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config";
  return fs::current_path() / ".config";
}

}  // namespace

AutostartEntry::AutostartEntry(fs::path file, std::string program)
    : file_(std::move(file)), program_(std::move(program)) {}

fs::path AutostartEntry::userFile() {
  return configHome() / "autostart" / "app.verbaloom.Verbaloom.desktop";
}

std::string AutostartEntry::text() const {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=Verbaloom\n"
         "Comment=Pop-up translator, waiting in the system tray\n"
         "Exec=" +
         execArgument(program_) +
         " --autostart\n"
         "Icon=app.verbaloom.Verbaloom\n"
         "Terminal=false\n"
         "NoDisplay=true\n";
}

bool AutostartEntry::enabled() const {
  std::error_code error;
  if (!fs::is_regular_file(file_, error)) return false;
  std::ifstream in(file_);
  if (!in) return false;
  if (entryValue(in, "Hidden") == "true") return false;
  in.clear();
  in.seekg(0);
  return entryValue(in, "X-GNOME-Autostart-enabled") != "false";
}

bool AutostartEntry::setEnabled(bool on) const {
  std::error_code error;
  if (!on) {
    fs::remove(file_, error);
    if (error)
      std::cerr << "verbaloom: cannot remove " << file_.string() << ": " << error.message()
                << std::endl;
    return !error;
  }
  // Written beside and renamed into place, so the session never reads half an entry.
  fs::create_directories(file_.parent_path(), error);
  const fs::path temporary = file_.string() + ".new";
  if (!error) {
    std::ofstream out(temporary, std::ios::trunc);
    out << text();
    out.close();
    if (!out) error = std::error_code(errno ? errno : EIO, std::generic_category());
  }
  if (!error) fs::rename(temporary, file_, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    std::cerr << "verbaloom: cannot write " << file_.string() << ": " << error.message()
              << std::endl;
  }
  return !error;
}

}  // namespace verbaloom
