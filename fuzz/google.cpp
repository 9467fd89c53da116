// shapeGoogle: never crashes, leaves no tag, and on short replies gives exactly what the
// straightforward std::regex version gives.
#include "FuzzSupport.h"
#include "RegexShapers.h"
#include "services/Shapers.h"

namespace {
constexpr std::string_view kPrefix = "https://translate.example.test/translate_a/single?client=";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbaloom::fuzz;
  const std::string reply = asString(data, size);
  const std::string got = verbaloom::shapeGoogle(reply, kPrefix);
  // Reads every byte once, whatever the quotes and escapes; a reply with a blank only
  // inside strings is compact, so is every reply without blanks.
  const bool compact = verbaloom::isCompactGoogleReply(reply);
  if (!compact && reply.find_first_of(" \t\r\n") == std::string::npos)
    fail("google: a reply without blanks called spaced out", reply, got);

  if (got != kUnsupportedPair && got != kRefusal) {
    if (hasTag(got)) fail("google: a tag survived", reply, got);
    if (contains(got, "[null,")) fail("google: unsupported pair not reported", reply, got);
    if (contains(got, kPrefix)) fail("google: refusal page not reported", reply, got);
  }
  if (size <= kOracleLimit) {
    const std::string expected = verbaloom::reference::regexGoogle(reply, kPrefix);
    if (got != expected) fail("google: differs from the std::regex version", reply, got, expected);
  }
  return 0;
}
