// sway's IPC stream as the compositor (or whatever sits on its socket) may send it: the bytes
// cut into frames in pieces of any size must give the same frames as the whole at once; the
// frames, encoded again, must be exactly the bytes they were cut from; nothing comes after a
// bad header; and every payload goes through the event and reply readers without a throw.
#include <fuzzer/FuzzedDataProvider.h>

#include <vector>

#include "FuzzSupport.h"
#include "platform/sway/IpcFrames.h"
#include "platform/sway/IpcMessages.h"

namespace {

using verbaloom::sway::Frame;
using verbaloom::sway::FrameReader;

std::vector<Frame> drain(FrameReader& reader) {
  std::vector<Frame> frames;
  while (std::optional<Frame> frame = reader.next()) frames.push_back(std::move(*frame));
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbaloom::fuzz;
  using namespace verbaloom::sway;
  FuzzedDataProvider input(data, size);
  std::vector<std::size_t> cuts;
  for (int i = input.ConsumeIntegralInRange(0, 8); i > 0; --i)
    cuts.push_back(input.ConsumeIntegralInRange<std::size_t>(0, 64));
  const std::string stream = input.ConsumeRemainingBytesAsString();

  FrameReader whole;
  whole.append(stream);
  const std::vector<Frame> expected = drain(whole);

  FrameReader pieces;
  std::vector<Frame> frames;
  std::size_t at = 0;
  for (std::size_t i = 0; at < stream.size(); ++i) {
    const std::size_t length = cuts.empty() ? stream.size() : cuts[i % cuts.size()] + 1;
    pieces.append(std::string_view(stream).substr(at, length));
    at += length;
    for (Frame& frame : drain(pieces)) frames.push_back(std::move(frame));
    if (pieces.broken() && pieces.missing() != 0) fail("a broken reader wants more", stream, "");
  }
  if (pieces.broken() != whole.broken()) fail("pieces and whole disagree on broken", stream, "");
  if (frames.size() != expected.size())
    fail("pieces and whole give other frames", stream, std::to_string(frames.size()),
         std::to_string(expected.size()));

  std::string again;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].type != expected[i].type || frames[i].payload != expected[i].payload)
      fail("pieces and whole give other frames", stream, frames[i].payload, expected[i].payload);
    again += encodeFrame(frames[i].type, frames[i].payload);
  }
  if (stream.compare(0, again.size(), again) != 0)
    fail("frames are not the bytes they came from", stream, again);

  for (const Frame& frame : frames) {
    if (frame.payload.size() > kPayloadLimit) fail("payload past the limit", stream, "");
    const std::optional<std::string> key = tappedKey(frame);
    if (key && (key->empty() || !contains(frame.payload, *key)))
      fail("a tap names a key the event does not", frame.payload, *key);
    (void)commandsSucceeded(frame.payload);
    (void)subscribed(frame.payload);
  }
  return 0;
}
