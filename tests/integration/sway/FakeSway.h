#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/ScratchDir.h"

namespace verbaloom::sway::test {

// A stand-in for sway's IPC socket, served on a thread of its own: it answers each message
// as the test's rule says, records the commands it was sent, and sends the events a test
// writes to the connection that subscribed. SWAYSOCK points at it while it lives.
class FakeSway {
 public:
  struct Answer {
    enum class When {
      now,
      // Late: sent just before the server takes the next command, from any connection.
      beforeTheNextCommand,
      never,
    };
    When when = When::now;
    // The whole answer as sent, frames or not.
    std::string bytes;
  };
  // Called on the server's thread with each message's type and payload.
  using Rule = std::function<Answer(std::uint32_t type, const std::string& payload)>;

  // Success for every subscription and command.
  static Answer agree(std::uint32_t type, const std::string& payload);

  explicit FakeSway(Rule rule = agree);
  ~FakeSway();
  FakeSway(const FakeSway&) = delete;
  FakeSway& operator=(const FakeSway&) = delete;

  std::vector<std::string> commands() const;
  // Writes to the subscribed connection as it is; `end` then closes the server's side.
  void sendEvents(const std::string& bytes, bool end = false);
  // The client closed the subscribed connection.
  bool eventsClosed() const;

 private:
  struct Client;
  void serve();

  verbaloom::test::ScratchDir dir_;
  std::string path_;
  Rule rule_;
  int listener_ = -1;
  int stop_ = -1;
  mutable std::mutex mutex_;
  std::vector<std::string> commands_;
  int events_ = -1;
  bool eventsClosed_ = false;
  std::thread server_;
};

}  // namespace verbaloom::sway::test
