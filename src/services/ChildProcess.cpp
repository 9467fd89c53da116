#include "services/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

extern char** environ;

namespace verbaloom {
namespace {

// Process groups to kill at exit. Lock-free, so the exit handler can never wait on a
// thread that was stopped while holding a lock.
std::array<std::atomic<pid_t>, 16> gGroups{};

void killGroupsAtExit() {
  for (auto& g : gGroups) {
    const pid_t pid = g.exchange(0);
    if (pid > 0) ::kill(-pid, SIGKILL);
  }
}

void remember(pid_t pid) {
  static std::once_flag once;
  std::call_once(once, [] { std::atexit(killGroupsAtExit); });
  for (auto& g : gGroups) {
    pid_t empty = 0;
    // With every slot taken the group still ends at our exit: its input closes then.
    if (g.compare_exchange_strong(empty, pid)) return;
  }
}

void forget(pid_t pid) {
  for (auto& g : gGroups) {
    pid_t expected = pid;
    if (g.compare_exchange_strong(expected, 0)) return;
  }
}

struct ProcessState {
  char state = 0;
  pid_t group = 0;
};

// The state and process group of `pid` from /proc; nothing once it is gone.
std::optional<ProcessState> processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat;
  if (!std::getline(in, stat)) return std::nullopt;
  // "pid (name) state ppid pgrp ...": the name may hold blanks and parentheses.
  const auto close = stat.rfind(')');
  if (close == std::string::npos) return std::nullopt;
  ProcessState s;
  long group = 0;
  if (std::sscanf(stat.c_str() + close + 1, " %c %*d %ld", &s.state, &group) != 2) {
    return std::nullopt;
  }
  s.group = static_cast<pid_t>(group);
  return s;
}

void setNonBlocking(int fd) {
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

std::string_view envName(std::string_view entry) {
  return entry.substr(0, entry.find('='));
}

// Our environment with `extra` added; an entry of `extra` replaces ours of the same name.
std::vector<std::string> environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env = extra;
  for (char** e = environ; e && *e; ++e) {
    const std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& x : extra) replaced = replaced || envName(x) == envName(entry);
    if (!replaced) env.emplace_back(entry);
  }
  return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> p;
  p.reserve(strings.size() + 1);
  for (std::string& s : strings) p.push_back(s.data());
  p.push_back(nullptr);
  return p;
}

}  // namespace

std::unique_ptr<ChildProcess> ChildProcess::start(const std::vector<std::string>& argv,
                                                  const std::vector<std::string>& env) {
  if (argv.empty()) return nullptr;
  int in[2];
  int out[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, in) != 0) return nullptr;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return nullptr;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[1], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

  // A group of its own, so one signal reaches every stage; and the signal state of a fresh
  // program, whatever this thread blocks or the process ignores (a stage whose reader is
  // gone must die of SIGPIPE).
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr,
                           POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  posix_spawnattr_setpgroup(&attr, 0);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGCHLD}) sigaddset(&defaults, sig);
  posix_spawnattr_setsigdefault(&attr, &defaults);

  std::vector<std::string> args = argv;
  std::vector<std::string> envs = environment(env);
  std::vector<char*> argp = pointers(args);
  std::vector<char*> envp = pointers(envs);
  pid_t pid = -1;
  const int rc = ::posix_spawn(&pid, argp[0], &actions, &attr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(in[1]);
  ::close(out[1]);
  if (rc != 0) {
    ::close(in[0]);
    ::close(out[0]);
    return nullptr;
  }
  remember(pid);
  setNonBlocking(in[0]);
  setNonBlocking(out[0]);
  return std::unique_ptr<ChildProcess>(new ChildProcess(pid, in[0], out[0]));
}

ChildProcess::ChildProcess(pid_t pid, int in, int out) : pid_(pid), in_(in), out_(out) {}

ChildProcess::~ChildProcess() {
  forget(pid_);
  ::kill(-pid_, SIGKILL);
  ::close(in_);
  ::close(out_);
  // The leader is ours to reap; the stages it started are its children and pass to init.
  while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool ChildProcess::running() {
  // Looked at without reaping, so the group's id stays ours until the destructor.
  siginfo_t info{};
  if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
      info.si_pid != 0) {
    return false;
  }
  // Output readable between requests means the last stage has ended (or said something
  // nobody asked for): either way the program is no longer one we can talk to.
  pollfd p{out_, POLLIN, 0};
  return ::poll(&p, 1, 0) == 0 && groupIntact();
}

void ChildProcess::watchGroup() {
  members_.clear();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const auto pid = static_cast<pid_t>(std::stol(name));
    if (pid == pid_) continue;
    const auto s = processState(pid);
    if (s && s->group == pid_ && s->state != 'Z') members_.push_back(pid);
  }
}

bool ChildProcess::groupIntact() const {
  // A member's number taken by a new process of another group counts as ended too.
  return std::all_of(members_.begin(), members_.end(), [this](pid_t pid) {
    const auto s = processState(pid);
    return s && s->group == pid_ && s->state != 'Z' && s->state != 'X';
  });
}

}  // namespace verbaloom
