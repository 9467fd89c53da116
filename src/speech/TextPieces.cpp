#include "speech/TextPieces.h"

#include <algorithm>

namespace verbaloom {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0U) == 0x80U;
}

// The length of a sentence-closing mark at `at`, 0 when there is none.
std::size_t closingMark(std::string_view text, std::size_t at) {
  const char c = text[at];
  if (c == '.' || c == '!' || c == '?' || c == '\n') return 1;
  // … (U+2026), 。 (U+3002), ！ (U+FF01), ？ (U+FF1F)
  for (const std::string_view mark : {"\u2026", "\u3002", "\uFF01", "\uFF1F"}) {
    if (text.substr(at, mark.size()) == mark) return mark.size();
  }
  return 0;
}

}  // namespace

std::size_t pieceEnd(std::string_view text, std::size_t start) {
  const std::size_t limit = std::min(text.size(), start + kLongestPiece);
  for (std::size_t at = start; at < limit; ++at) {
    const std::size_t mark = closingMark(text, at);
    if (mark == 0) continue;
    std::size_t end = at + mark;
    // Marks in a row ("?!", "...") and the quote or bracket closing the sentence stay with it.
    while (end < limit && (closingMark(text, end) != 0 || text[end] == '"' || text[end] == '\'' ||
                           text[end] == ')')) {
      end += closingMark(text, end) != 0 ? closingMark(text, end) : 1;
    }
    // Line breaks and full-width marks end a sentence on their own; the others only before a blank,
    // so that "3.14" and "e.g.x" stay whole.
    if (end >= text.size() || isBlank(text[end]) || text[at] == '\n' ||
        static_cast<unsigned char>(text[at]) >= 0x80U)
      return std::min(end, text.size());
    // Every mark of the run ends at the same place: look on after it, not at each again.
    at = end - 1;
  }
  if (limit == text.size()) return limit;
  for (std::size_t at = limit; at > start + kLongestPiece / 2; --at) {
    if (isBlank(text[at - 1])) return at;
  }
  std::size_t at = limit;
  while (at > start + 1 && isContinuationByte(text[at])) --at;
  return at;
}

}  // namespace verbaloom
