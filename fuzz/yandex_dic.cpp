// shapeYandexDic: never crashes, leaves no tag, and on short replies gives exactly what the
// straightforward std::regex version gives.
#include "FuzzSupport.h"
#include "RegexShapers.h"
#include "services/Shapers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbaloom::fuzz;
  const std::string reply = asString(data, size);
  const std::string got = verbaloom::shapeYandexDic(reply);

  if (hasTag(got)) fail("yandex_dic: a tag survived", reply, got);
  if (size <= kOracleLimit) {
    const std::string expected = verbaloom::reference::regexYandexDic(reply);
    if (got != expected) {
      fail("yandex_dic: differs from the std::regex version", reply, got, expected);
    }
  }
  return 0;
}
