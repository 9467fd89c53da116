// shapeYandexStr: never crashes, leaves no tag, and on short replies gives exactly what the
// straightforward std::regex version gives.
#include "FuzzSupport.h"
#include "RegexShapers.h"
#include "services/Shapers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbaloom::fuzz;
  const std::string reply = asString(data, size);
  const std::string got = verbaloom::shapeYandexStr(reply);

  if (hasTag(got)) fail("yandex_str: a tag survived", reply, got);
  if (got.size() > reply.size()) fail("yandex_str: output longer than the reply", reply, got);
  if (size <= kOracleLimit) {
    const std::string expected = verbaloom::reference::regexYandexStr(reply);
    if (got != expected) {
      fail("yandex_str: differs from the std::regex version", reply, got, expected);
    }
  }
  return 0;
}
