#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace verbaloom::test {

struct ProcessInfo {
  pid_t pid;
  std::string name;
  char state;           // 'Z' for a zombie
  std::string cmdline;  // the arguments, separated by blanks
};

// The processes whose parent is `parent`, read from /proc.
std::vector<ProcessInfo> childrenOf(pid_t parent);

}  // namespace verbaloom::test
