/*
 * Tests ApertiumPipeline directly against the installed English-Spanish mode file. translate takes
 * an engine stream, a deadline and a reply size limit, and returns a status with the output
 * stream. A reply over its limit is refused, yet the same pipeline still translates afterwards. A
 * mode file that does not exist gives stopped at once instead of waiting for the deadline.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "services/ApertiumPipeline.h"

namespace verbaloom {
namespace {

using Status = ApertiumPipeline::Status;

std::chrono::steady_clock::time_point inAMinute() {
  return std::chrono::steady_clock::now() + std::chrono::minutes(1);
}

TEST(ApertiumPipeline, AReplyPastTheLimitIsRefused) {
  ApertiumPipeline p("/usr/share/apertium/modes/eng-spa.mode");
  const auto full = p.translate("Good morning.[]", inAMinute(), 1024);
  EXPECT_EQ(full.status, Status::translated);
  EXPECT_EQ(full.stream, "Buenos d\u00edas.[]");
  const auto cut =
      p.translate("Good morning, how are you today? The cat sleeps.[]", inAMinute(), 8);
  EXPECT_EQ(cut.status, Status::tooLarge);
  EXPECT_EQ(p.translate("Good morning.[]", inAMinute(), 1024).stream, "Buenos d\u00edas.[]");
}

TEST(ApertiumPipeline, AMissingModeFileFailsAtOnce) {
  ApertiumPipeline p("/nonexistent/eng-xxx.mode");
  const auto r = p.translate("Good morning.[]", inAMinute(), 1024);
  EXPECT_EQ(r.status, Status::stopped);
}

}  // namespace
}  // namespace verbaloom
