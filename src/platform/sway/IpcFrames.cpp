/*
 * Builds and cuts apart sway IPC frames. `encodeFrame` writes magic, length, type and payload.
 * `FrameReader` keeps received bytes in `buffer_`, with `start_` marking the first byte not yet
 * handed out. `payloadSize` checks the header at `start_`, `missing` says how much to fetch, and
 * `next` hands out one whole frame and advances `start_`.
 */
#include "platform/sway/IpcFrames.h"

#include <cstring>

namespace verbaloom::sway {

std::string encodeFrame(std::uint32_t type, std::string_view payload) {
  std::string bytes(kMagic);
  const auto size = static_cast<std::uint32_t>(payload.size());
  bytes.append(reinterpret_cast<const char*>(&size), sizeof size);
  bytes.append(reinterpret_cast<const char*>(&type), sizeof type);
  bytes.append(payload);
  return bytes;
}

void FrameReader::append(std::string_view bytes) {
  if (broken_) return;
  // Frames already handed out go before the buffer grows, so it never holds more than the
  // frame in progress and what arrived with it.
  buffer_.erase(0, start_);
  start_ = 0;
  buffer_.append(bytes);
}

std::optional<std::uint32_t> FrameReader::payloadSize() {
  if (broken_ || buffered() < kHeaderSize) return std::nullopt;
  const char* header = buffer_.data() + start_;
  std::uint32_t size = 0;
  std::memcpy(&size, header + kMagic.size(), sizeof size);
  // Magic and length are checked together. Failing either marks the reader broken and drops its
  // bytes, so from then on `missing` gives 0 and `next` gives none.
  if (std::string_view(header, kMagic.size()) != kMagic || size > kPayloadLimit) {
    broken_ = true;
    buffer_.clear();
    start_ = 0;
    return std::nullopt;
  }
  return size;
}

std::size_t FrameReader::missing() {
  if (broken_) return 0;
  if (buffered() < kHeaderSize) return kHeaderSize - buffered();
  const std::optional<std::uint32_t> size = payloadSize();
  if (!size) return 0;
  // For example, with a 14-byte header and a 20-byte payload, `whole` is 34. With 20 bytes
  // buffered, 14 are missing.
  const std::size_t whole = kHeaderSize + *size;
  return whole > buffered() ? whole - buffered() : 0;
}

std::optional<Frame> FrameReader::next() {
  const std::optional<std::uint32_t> size = payloadSize();
  if (!size || buffered() < kHeaderSize + *size) return std::nullopt;
  Frame frame;
  // The type follows the magic and the 4-byte length.
  std::memcpy(&frame.type, buffer_.data() + start_ + kMagic.size() + 4, sizeof frame.type);
  frame.payload.assign(buffer_, start_ + kHeaderSize, *size);
  // The handed-out bytes stay in `buffer_` until the next `append` erases them.
  start_ += kHeaderSize + *size;
  return frame;
}

}  // namespace verbaloom::sway
