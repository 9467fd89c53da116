#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace verbaloom {

// A program running in a process group of its own. Its standard input is a socket and its
// standard output a pipe, our ends non-blocking and close-on-exec (so no other program we
// start holds them open); its standard error goes to /dev/null, since what it says may
// quote the user's text. Destroying the object kills the whole group and reaps the leader;
// groups still running when this process exits are killed then.
class ChildProcess {
 public:
  // `env` is added to (and overrides) our environment. Nothing when it cannot start.
  static std::unique_ptr<ChildProcess> start(const std::vector<std::string>& argv,
                                             const std::vector<std::string>& env);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int input() const { return in_; }
  int output() const { return out_; }
  // True until the leader has exited, the output has reached its end, or a process that
  // watchGroup() saw in the group has ended.
  bool running();
  // Notes the processes now in the group besides the leader. A pipeline whose middle stage
  // died keeps its leader and its output open while the stages before it wait for input,
  // so only the stages themselves tell that it can no longer answer.
  void watchGroup();

 private:
  ChildProcess(pid_t pid, int in, int out);
  bool groupIntact() const;

  pid_t pid_;
  int in_;
  int out_;
  std::vector<pid_t> members_;  // what watchGroup() saw
};

}  // namespace verbaloom
