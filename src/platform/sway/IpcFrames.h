#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace verbaloom::sway {

// Every message on sway's IPC socket, in both directions: the magic "i3-ipc", the payload's
// length and the message type (32 bits each, in the host's byte order), then the payload.
inline constexpr std::string_view kMagic = "i3-ipc";
inline constexpr std::size_t kHeaderSize = kMagic.size() + 8;
// Far above anything the program asks for or subscribes to (the reply to one command, a
// binding event); a larger length means the stream is not what it claims to be, and must not
// make us reserve gigabytes.
inline constexpr std::uint32_t kPayloadLimit = 1U << 20;

struct Frame {
  std::uint32_t type = 0;
  std::string payload;
};

std::string encodeFrame(std::uint32_t type, std::string_view payload);

// Cuts whole frames out of the bytes received so far, replies and events alike. After a
// header with other magic or an absurd length nothing later can be trusted to start a frame:
// the reader stays broken and yields nothing more.
class FrameReader {
 public:
  void append(std::string_view bytes);
  // The next whole frame; none while bytes are missing or once the stream is broken.
  std::optional<Frame> next();
  // How many more bytes the frame in progress needs (the header first, then its payload), so
  // a blocking reader can take exactly one frame off a socket; 0 once broken.
  std::size_t missing();
  bool broken() const { return broken_; }
  // Received bytes not yet handed out as a frame.
  std::size_t buffered() const { return buffer_.size() - start_; }

 private:
  // The payload length of the header at the front, once the header is whole and sound.
  std::optional<std::uint32_t> payloadSize();

  std::string buffer_;
  std::size_t start_ = 0;
  bool broken_ = false;
};

}  // namespace verbaloom::sway
