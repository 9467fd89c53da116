/*
 * Lists a process's direct children by scanning /proc for the tests. For each entry it reads the
 * first line of stat, takes the name between the first "(" and the last ")", and reads the state
 * and parent PID that follow. Entries without a readable stat line, and any error opening /proc,
 * give nothing.
 */
#include "ChildProcesses.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace verbaloom::test {

std::vector<ProcessInfo> childrenOf(pid_t parent) {
  std::vector<ProcessInfo> found;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // "pid (name) state ppid ...", where the name may itself hold blanks and parentheses.
    const auto open = stat.find('(');
    const auto close = stat.rfind(')');
    if (open == std::string::npos || close == std::string::npos) continue;
    std::istringstream rest(stat.substr(close + 1));
    char state = 0;
    pid_t ppid = 0;
    rest >> state >> ppid;
    if (ppid != parent) continue;
    std::ifstream args(entry.path() / "cmdline");
    std::string cmdline;
    // Each NUL-separated argument is followed by a blank, so the result ends with one.
    for (std::string arg; std::getline(args, arg, '\0');) cmdline += arg + " ";
    found.push_back({static_cast<pid_t>(std::stol(stat.substr(0, open))),
                     stat.substr(open + 1, close - open - 1), state, cmdline});
  }
  return found;
}

}  // namespace verbaloom::test
