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
  // True until the leader has exited and the output has reached its end.
  bool running();

 private:
  ChildProcess(pid_t pid, int in, int out);

  pid_t pid_;
  int in_;
  int out_;
};

}  // namespace verbaloom
