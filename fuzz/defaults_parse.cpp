// parseDefaults never throws, and whatever it accepts survives serializeDefaults and a second
// parse unchanged: the file the store writes always reads back as the same settings.
#include "FuzzSupport.h"
#include "settings/DefaultsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbaloom::fuzz;
  const std::string text = asString(data, size);
  const auto parsed = verbaloom::parseDefaults(text);
  if (!parsed) return 0;

  const std::string written = verbaloom::serializeDefaults(*parsed);
  const auto reread = verbaloom::parseDefaults(written);
  if (!reread) fail("defaults: the serialized form does not parse", text, written);
  if (*reread != *parsed) fail("defaults: a value changed on the round trip", text, written);
  return 0;
}
