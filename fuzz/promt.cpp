// shapePromt: never crashes or throws, and agrees with a plain nlohmann-json reading of the
// reply (with std::regex for the line-break rewrite) on every input.
#include <sstream>

#include "FuzzSupport.h"
#include "RegexShapers.h"
#include "services/Shapers.h"
#include "settings/Diagnostics.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbaloom::fuzz;
  // Parse errors are logged as diagnostics; keep them out of the fuzzer's output.
  static std::ostringstream sink;
  verbaloom::setDiagnosticStream(&sink);
  sink.str({});

  const std::string reply = asString(data, size);
  const std::optional<std::string> got = verbaloom::shapePromt(reply);
  const std::optional<std::string> expected = verbaloom::reference::regexPromt(reply);
  if (got != expected) {
    fail("promt: differs from the reference reading", reply, got.value_or("(nothing)"),
         expected.value_or("(nothing)"));
  }
  return 0;
}
