/*
 * Runs an httplib server on a kernel-chosen loopback port in a background thread, records every
 * GET and POST, and answers each through whichever responder was installed last. The recorded
 * requests and the responder are shared between the server thread and the test thread under one
 * mutex. SilentServer and refusedBase bind raw sockets the same way, to give an address that
 * connects but never answers and one that refuses.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <utility>

namespace verbaloom::test {
namespace {

// Opens a TCP socket bound to an ephemeral port on 127.0.0.1; returns the descriptor.
int boundSocket(int& port) {
  // Port 0 lets the kernel choose, and getsockname reads the chosen port back in network byte
  // order.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    ::close(fd);
    throw std::runtime_error("bind");
  }
  port = ntohs(addr.sin_port);
  return fd;
}

std::string loopback(int port) {
  return "http://127.0.0.1:" + std::to_string(port);
}

}  // namespace

LoopbackServer::LoopbackServer() {
  // Ordinary routes rather than a pre-routing hook: only they see the request body.
  auto record = [this](const httplib::Request& req, httplib::Response& res) {
    SeenRequest seen{req.method, req.target, {}, req.body};
    for (const auto& [name, value] : req.headers) {
      // httplib adds these entries itself; dropping them leaves only what the client sent, which
      // tests compare exactly.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
          name == "LOCAL_PORT") {
        continue;
      }
      seen.headers.emplace(name, value);
    }
    Responder responder;
    {
      std::lock_guard lock(mutex_);
      seen_.push_back(std::move(seen));
      // The responder is copied under the lock and called after releasing it, so a slow handler
      // does not hold up a test calling respond or requests.
      responder = responder_;
    }
    if (responder) responder(req, res);
  };
  server_.Get(".*", record);
  server_.Post(".*", record);
  // bind_to_any_port returns the chosen port, or a value of zero or below on failure.
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("bind_to_any_port");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // stop() before the loop has started would be lost and the join would never return.
  while (!server_.is_running()) std::this_thread::yield();
}

LoopbackServer::~LoopbackServer() {
  server_.stop();
  thread_.join();
}

std::string LoopbackServer::base() const {
  return loopback(port_);
}

void LoopbackServer::respond(Responder responder) {
  std::lock_guard lock(mutex_);
  responder_ = std::move(responder);
}

void LoopbackServer::respondWith(std::string body, std::string contentType) {
  respond([body = std::move(body), contentType = std::move(contentType)](const httplib::Request&,
                                                                         httplib::Response& res) {
    res.set_content(body, contentType.c_str());
  });
}

std::vector<SeenRequest> LoopbackServer::requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

SilentServer::SilentServer() {
  fd_ = boundSocket(port_);
  // Connections complete in the kernel's backlog of up to 16 without ever being accepted.
  if (::listen(fd_, 16) != 0) {
    ::close(fd_);
    throw std::runtime_error("listen");
  }
}

SilentServer::~SilentServer() {
  ::close(fd_);
}

std::string SilentServer::base() const {
  return loopback(port_);
}

std::string refusedBase() {
  int port = 0;
  const int fd = boundSocket(port);  // bound, never listening: connections are refused
  ::close(fd);
  return loopback(port);
}

}  // namespace verbaloom::test
