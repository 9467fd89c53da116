// The building blocks on their own: stripTags against std::regex (short inputs) and against
// its own fixed point (any input), replaceAll against a plain find loop, and replaceAll with
// an empty pattern must come back.
#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzSupport.h"
#include "RegexShapers.h"
#include "services/Shapers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbaloom::fuzz;
  FuzzedDataProvider input(data, size);
  const std::string from = input.ConsumeRandomLengthString(8);
  const std::string to = input.ConsumeRandomLengthString(8);
  const std::string text = input.ConsumeRemainingBytesAsString();

  std::string stripped = text;
  verbaloom::stripTags(stripped);
  if (hasTag(stripped)) fail("stripTags: a tag survived", text, stripped);
  if (text.size() <= kOracleLimit) {
    const std::string expected = verbaloom::reference::regexStripTags(text);
    if (stripped != expected) {
      fail("stripTags: differs from std::regex_replace", text, stripped, expected);
    }
  }

  std::string replaced = text;
  verbaloom::replaceAll(replaced, from, to);
  if (!from.empty()) {
    const std::string expected = verbaloom::reference::naiveReplaceAll(text, from, to);
    if (replaced != expected)
      fail("replaceAll: differs from a find loop", text, replaced, expected);
  }
  return 0;
}
