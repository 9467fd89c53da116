// Text into Apertium's stream format and back: the stream must be well formed (every
// reserved character escaped, every superblank closed, no NUL), text that is UTF-8 without
// NUL must come back unchanged, and reading any stream must stay in bounds.
#include <string_view>

#include "FuzzSupport.h"
#include "services/ApertiumStream.h"
#include "services/TextPrep.h"

namespace {

// Outside superblanks only escaped reserved characters; superblanks closed.
bool wellFormedStream(std::string_view s) {
  constexpr std::string_view kReserved = "]^$/<>@{}~";
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\0') return false;
    if (c == '\\') {
      if (++i == s.size()) return false;
      continue;
    }
    if (c == '[') {
      while (++i < s.size() && s[i] != ']') {
        if (s[i] == '\\') ++i;
      }
      if (i >= s.size()) return false;
      continue;
    }
    if (kReserved.find(c) != std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace verbaloom::fuzz;
  const std::string text = asString(data, size);
  const std::string stream = verbaloom::toApertiumStream(text);
  if (!wellFormedStream(stream)) fail("toApertiumStream: malformed stream", text, stream);

  const std::string back = verbaloom::fromApertiumStream(stream);
  if (!verbaloom::isValidUtf8(back) || contains(back, std::string_view("\0", 1))) {
    fail("round trip: not UTF-8 without NUL", text, back);
  }
  if (verbaloom::isValidUtf8(text) && !contains(text, std::string_view("\0", 1)) && back != text) {
    fail("round trip: text changed", text, back, text);
  }

  // Engine output is not ours to trust: any bytes must read safely.
  (void)verbaloom::fromApertiumStream(text);
  return 0;
}
