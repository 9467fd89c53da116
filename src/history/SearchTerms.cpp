#include "history/SearchTerms.h"

#include <algorithm>
#include <cstdint>

namespace verbaloom {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// A term in double quotes, each quote inside doubled: FTS5 reads it as a plain string.
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// Decodes one UTF-8 sequence at `i` (advancing it); invalid bytes count as one character.
std::uint32_t nextCodePoint(std::string_view text, std::size_t& i) {
  const auto lead = static_cast<unsigned char>(text[i++]);
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  std::uint32_t value = more == 3 ? lead & 0x07u : more == 2 ? lead & 0x0Fu : lead & 0x1Fu;
  if (more == 0) return lead;
  for (; more > 0 && i < text.size(); --more) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0u) != 0x80u) return 0xFFFD;
    value = (value << 6) | (next & 0x3Fu);
    ++i;
  }
  return more == 0 ? value : 0xFFFD;
}

// Scripts whose words run together: Thai, Lao, Khmer, Myanmar, and the CJK blocks (kana,
// hangul, ideographs and their compatibility forms).
bool writtenWithoutSpaces(std::uint32_t c) {
  return (c >= 0x0E00 && c <= 0x0EFF) || (c >= 0x1000 && c <= 0x109F) ||
         (c >= 0x1780 && c <= 0x17FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
         (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

}  // namespace

SearchTerms searchTerms(std::string_view typedText) {
  SearchTerms terms;
  // No stored text is searched for a NUL, and the query language cannot hold one.
  std::string typed(typedText);
  typed.erase(std::remove(typed.begin(), typed.end(), '\0'), typed.end());
  std::size_t start = 0;
  while (start < typed.size()) {
    while (start < typed.size() && isSpace(typed[start])) ++start;
    std::size_t end = start;
    while (end < typed.size() && !isSpace(typed[end])) ++end;
    if (end > start) {
      if (!terms.words.empty()) terms.words += ' ';
      appendQuoted(terms.words, std::string_view(typed).substr(start, end - start));
      terms.words += '*';
    }
    start = end;
  }
  if (terms.words.empty()) return terms;

  constexpr const char* kSpaces = " \t\n\r\f\v";
  const std::string_view trimmed = std::string_view(typed).substr(
      typed.find_first_not_of(kSpaces),
      typed.find_last_not_of(kSpaces) - typed.find_first_not_of(kSpaces) + 1);
  std::size_t characters = 0;
  bool spaceless = false;
  for (std::size_t i = 0; i < trimmed.size();) {
    spaceless = writtenWithoutSpaces(nextCodePoint(trimmed, i)) || spaceless;
    ++characters;
  }
  if (!spaceless) return terms;
  appendQuoted(terms.substring, trimmed);
  terms.substringShort = characters < 3;
  terms.plain = trimmed;
  return terms;
}

}  // namespace verbaloom
