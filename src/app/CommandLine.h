#pragma once

#include <QStringList>
#include <optional>
#include <string>

namespace verbaloom {

// What the command line asks of this launch.
struct LaunchOptions {
  bool verbose = false;    // print the lines that carry user text
  bool autostart = false;  // started with the session: no window until used, where a tray is
  // --export-history FILE: write the history to FILE and end, without starting the program.
  std::optional<std::string> exportHistory;
};

// Parses the program's arguments (the application object has already taken Qt's own).
// --help and --version print and give exit status 0; an unknown option or a stray
// argument prints one line on standard error and gives 2. Otherwise the options to run.
struct CommandLine {
  std::optional<LaunchOptions> options;
  int exitStatus = 0;  // when there are no options: the program ends with this status
};
CommandLine parseCommandLine(const QStringList& arguments);

}  // namespace verbaloom
