#pragma once

#include <httplib.h>

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace verbaloom::test {

// What the server saw of one request, as it arrived on the wire.
struct SeenRequest {
  std::string method;
  std::string target;                          // path and query, undecoded
  std::map<std::string, std::string> headers;  // without the server's own pseudo-headers
  std::string body;
};

// A real HTTP server on 127.0.0.1 (ephemeral port) that records every request and answers
// each with `respond`, whatever the path.
class LoopbackServer {
 public:
  using Responder = std::function<void(const httplib::Request&, httplib::Response&)>;

  LoopbackServer();
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:<port>"
  std::string base() const;
  void respond(Responder responder);
  // A 200 with this body for every request.
  void respondWith(std::string body, std::string contentType = "text/plain");
  std::vector<SeenRequest> requests() const;

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  Responder responder_;
  std::vector<SeenRequest> seen_;
};

// A listening socket that never accepts and never answers: the connection completes in
// the kernel and then nothing more happens.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  std::string base() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// An address on loopback where nothing listens (the connection is refused).
std::string refusedBase();

}  // namespace verbaloom::test
