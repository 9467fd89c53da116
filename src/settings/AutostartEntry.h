#pragma once

#include <filesystem>
#include <string>

namespace verbaloom {

// The desktop entry that starts the program with the user's session (XDG autostart): its
// presence is the "Start at login" setting, so a change made by the desktop's own session
// settings or by hand shows in the settings window too.
class AutostartEntry {
 public:
  // `program` is the executable the entry starts (with --autostart).
  AutostartEntry(std::filesystem::path file, std::string program);

  // On when the file is there and not hidden (Hidden=true, or GNOME's own switch off).
  bool enabled() const;
  // Writes or removes the file; false, after a line on standard error, when that failed.
  bool setEnabled(bool on) const;

  const std::filesystem::path& path() const { return file_; }
  std::string text() const;  // the entry as written

  // $XDG_CONFIG_HOME/autostart/app.verbaloom.Verbaloom.desktop, else under ~/.config.
  static std::filesystem::path userFile();

 private:
  std::filesystem::path file_;
  std::string program_;
};

}  // namespace verbaloom
