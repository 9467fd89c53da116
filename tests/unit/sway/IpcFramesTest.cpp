/*
 * Checks the incremental cutter of compositor IPC frames. Bytes go into a FrameReader through
 * append() in pieces of any size, and next() hands back each complete frame's type and payload in
 * order. missing() tells how many bytes the current header or payload still lacks. After a bad
 * magic or an over-limit length, broken() turns true and the reader yields nothing more, even for
 * sound frames appended later. encodeFrame supplies well-formed input, and header() forges bad
 * input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/sway/IpcFrames.h"

namespace verbaloom::sway {
namespace {

// Builds a frame header by hand: the magic followed by the raw host-order bytes of size and type,
// with no payload. A six-letter magic such as "i3-ipx" or "I3-IPC" gives a header as long as a
// real one whose only fault is the magic.
std::string header(std::string_view magic, std::uint32_t size, std::uint32_t type) {
  std::string bytes(magic);
  bytes.append(reinterpret_cast<const char*>(&size), 4);
  bytes.append(reinterpret_cast<const char*>(&type), 4);
  return bytes;
}

// Feeds the reader single bytes, so it has to hold a partial header and a partial payload across
// many appends.
std::vector<std::string> oneByteAtATime(const std::string& bytes) {
  std::vector<std::string> pieces;
  for (char c : bytes) pieces.emplace_back(1, c);
  return pieces;
}

TEST(SwayIpcFrames, CutsFramesOutOfAnyPiecesAndStopsAtTheFirstBadHeader) {
  const std::string first = encodeFrame(0, R"([{"success":true}])");
  const std::string event = encodeFrame(0x80000005, R"({"change":"run"})");
  const std::string empty = encodeFrame(2, "");
  using Frames = std::vector<std::pair<std::uint32_t, std::string>>;
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    Frames frames;
    bool broken;
  };
  // Several of these cases are not broken: a truncated payload, or a header alone at exactly
  // kPayloadLimit, only leaves the reader waiting for more bytes. A length of kPayloadLimit + 1 or
  // more, a wrong magic, or zero bytes where the magic belongs breaks it.
  const std::vector<Case> cases = {
      {"one whole frame", {first}, {{0, R"([{"success":true}])"}}, false},
      {"one byte at a time", oneByteAtATime(event), {{0x80000005, R"({"change":"run"})"}}, false},
      {"three in one piece, and the start of a fourth",
       {first + empty + event + event.substr(0, 20)},
       {{0, R"([{"success":true}])"}, {2, ""}, {0x80000005, R"({"change":"run"})"}},
       false},
      {"split inside the header",
       {event.substr(0, 9), event.substr(9)},
       {{0x80000005, R"({"change":"run"})"}},
       false},
      {"truncated payload", {header("i3-ipc", 100, 0) + std::string(20, 'x')}, {}, false},
      {"other magic", {header("i3-ipx", 2, 0) + "[]"}, {}, true},
      {"other magic after a good frame, then good frames",
       {empty + header("I3-IPC", 2, 0) + "[]" + first},
       {{2, ""}},
       true},
      {"length at the limit", {header("i3-ipc", kPayloadLimit, 0)}, {}, false},
      {"length past the limit", {header("i3-ipc", kPayloadLimit + 1, 0)}, {}, true},
      {"absurd length", {header("i3-ipc", 0xffffffff, 0) + "[]"}, {}, true},
      {"nothing but zero bytes", {std::string(64, '\0')}, {}, true},
  };
  // Each case gets a fresh reader. next() is drained after every append, so frames finished at any
  // piece boundary come out in the order they were sent.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FrameReader reader;
    Frames frames;
    for (const std::string& piece : c.pieces) {
      reader.append(piece);
      while (std::optional<Frame> frame = reader.next())
        frames.emplace_back(frame->type, frame->payload);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(reader.broken(), c.broken);
    // Once broken, the reader stays broken: a valid frame appended afterwards yields nothing, and
    // missing() reports 0.
    if (c.broken) {
      // Nothing later is taken as a frame, however sound it looks.
      reader.append(first);
      EXPECT_FALSE(reader.next().has_value());
      EXPECT_EQ(reader.missing(), 0U);
    }
  }
}

// missing() counts the header down first and then the payload. For a 10-byte payload, after 5
// bytes it is kHeaderSize - 5. Once the header is complete it is 10. After 4 payload bytes it is
// 6, and with everything appended it is 0.
TEST(SwayIpcFrames, MissingCountsTheHeaderThenThePayload) {
  const std::string frame = encodeFrame(0, "0123456789");
  FrameReader reader;
  EXPECT_EQ(reader.missing(), kHeaderSize);
  reader.append(frame.substr(0, 5));
  EXPECT_EQ(reader.missing(), kHeaderSize - 5);
  reader.append(frame.substr(5, kHeaderSize - 5));
  EXPECT_EQ(reader.missing(), 10U);
  reader.append(frame.substr(kHeaderSize, 4));
  EXPECT_EQ(reader.missing(), 6U);
  reader.append(frame.substr(kHeaderSize + 4));
  EXPECT_EQ(reader.missing(), 0U);
  ASSERT_TRUE(reader.next().has_value());
  // Taking the frame resets the reader to expecting a whole header and leaves nothing buffered.
  EXPECT_EQ(reader.missing(), kHeaderSize);
  EXPECT_EQ(reader.buffered(), 0U);

  // The length is judged as soon as the header is complete, so no payload bytes are needed to
  // break the reader.
  reader.append(header("i3-ipc", 0xffffffff, 0));
  EXPECT_EQ(reader.missing(), 0U);
  EXPECT_TRUE(reader.broken());
}

}  // namespace
}  // namespace verbaloom::sway
