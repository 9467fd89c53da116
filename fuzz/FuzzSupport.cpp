#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>

namespace verbaloom::fuzz {
namespace {

// Control characters and non-ASCII bytes are escaped so the report survives any terminal.
void printEscaped(const char* label, std::string_view text) {
  constexpr std::size_t kShown = 2000;
  std::fprintf(stderr, "%s (%zu bytes): \"", label, text.size());
  for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c == '"') {
      std::fprintf(stderr, "\\%c", c);
    } else if (c >= 0x20 && c < 0x7f) {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", c);
    }
  }
  std::fprintf(stderr, "%s\"\n", text.size() > kShown ? "..." : "");
}

}  // namespace

void fail(std::string_view what, std::string_view input, std::string_view got,
          std::string_view expected) {
  std::fprintf(stderr, "\n==== property broken: %.*s\n", static_cast<int>(what.size()),
               what.data());
  printEscaped("input", input);
  printEscaped("got", got);
  if (!expected.empty()) printEscaped("expected", expected);
  std::fflush(stderr);
  std::abort();
}

bool hasTag(std::string_view text) {
  // A "<" followed by anything but ">" opens a match as soon as some ">" comes later.
  const std::size_t lastClose = text.rfind('>');
  if (lastClose == std::string_view::npos) return false;
  for (std::size_t open = text.find('<'); open != std::string_view::npos && open + 1 < lastClose;
       open = text.find('<', open + 1)) {
    if (text[open + 1] != '>') return true;
  }
  return false;
}

}  // namespace verbaloom::fuzz
