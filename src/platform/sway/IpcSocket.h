#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/sway/IpcFrames.h"

namespace verbaloom::sway {

// One connection to sway's IPC socket, closed with the object.
class IpcSocket {
 public:
  IpcSocket() = default;
  // Not open (see isOpen) when the path is too long or nobody listens there.
  explicit IpcSocket(const std::string& path);
  ~IpcSocket();
  IpcSocket(IpcSocket&& other) noexcept;
  IpcSocket& operator=(IpcSocket&& other) noexcept;
  IpcSocket(const IpcSocket&) = delete;
  IpcSocket& operator=(const IpcSocket&) = delete;

  bool isOpen() const { return descriptor_ >= 0; }
  int descriptor() const { return descriptor_; }
  void close();

  // Sends one message and waits at most `timeout` for the reply of the same type, read
  // exactly so nothing after it is taken. None when there was no sound reply in time, or when
  // `cancel` (a descriptor, -1 for none) became readable first. Afterwards the connection is
  // out of step: the reply may still come and would be read as the next one's, so the caller
  // closes it.
  std::optional<std::string> call(std::uint32_t type, std::string_view payload,
                                  std::chrono::milliseconds timeout, int cancel = -1);

 private:
  bool send(std::string_view bytes);

  int descriptor_ = -1;
};

}  // namespace verbaloom::sway
