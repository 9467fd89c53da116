/*
 * Converts plain text to Apertium's stream format and back. toApertiumStream cleans the UTF-8,
 * escapes reserved characters, wraps blanks other than a single space in brackets and ends each
 * paragraph with a marked period; fromApertiumStream unescapes and unwraps, dropping a period that
 * comes right before an empty bracket pair.
 */
#include "services/ApertiumStream.h"

#include <utf8proc.h>

namespace verbaloom {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isReserved(char c) {
  switch (c) {
    case '[':
    case ']':
    case '^':
    case '$':
    case '/':
    case '<':
    case '>':
    case '@':
    case '\\':
    case '{':
    case '}':
      return true;
    default:
      return false;
  }
}

// A period followed by an empty blank, which fromApertiumStream recognises and removes.
constexpr std::string_view kMarkedPeriod = ".[]";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The text with NUL bytes dropped and every byte that is not part of well-formed UTF-8
// replaced, so the engine never reads a partial character.
std::string wellFormed(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t i = 0;
  while (i < text.size()) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n =
        utf8proc_iterate(p + i, static_cast<utf8proc_ssize_t>(text.size() - i), &cp);
    // On an invalid byte the scan advances by one, so each bad byte gets its own replacement.
    if (n <= 0) {
      out += kReplacement;
      ++i;
      continue;
    }
    if (cp != 0) out.append(text.substr(i, static_cast<std::size_t>(n)));
    i += static_cast<std::size_t>(n);
  }
  return out;
}

}  // namespace

std::string toApertiumStream(std::string_view raw) {
  const std::string text = wellFormed(raw);
  std::string out;
  out.reserve(text.size() + text.size() / 8 + kMarkedPeriod.size());
  bool content = false;  // something other than blanks since the last paragraph end
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (isBlank(c)) {
      std::size_t end = i;
      int lineBreaks = 0;
      while (end < text.size() && isBlank(text[end])) {
        if (text[end] == '\n') ++lineBreaks;
        ++end;
      }
      // A lone space passes as is; any other run of blanks is kept whole inside brackets.
      if (end - i == 1 && c == ' ') {
        out += ' ';
      } else {
        // Two or more line breaks after text end a paragraph: "x\n\ny" becomes "x.[][\n\n]y.[]".
        if (lineBreaks >= 2 && content) {
          out += kMarkedPeriod;
          content = false;
        }
        out += '[';
        out.append(text, i, end - i);
        out += ']';
      }
      i = end;
      continue;
    }
    if (isReserved(c)) {
      out += '\\';
      out += c;
    } else if (c == '~') {
      // Marks words for the engine's last step; kept out of its reach.
      out += "[~]";
    } else {
      out += c;
    }
    content = true;
    ++i;
  }
  if (content) out += kMarkedPeriod;
  return out;
}

std::string fromApertiumStream(std::string_view stream) {
  std::string out;
  out.reserve(stream.size());
  std::size_t i = 0;
  while (i < stream.size()) {
    const char c = stream[i++];
    if (c == '\\') {
      if (i < stream.size()) out += stream[i++];
      continue;
    }
    if (c != '[') {
      out += c;
      continue;
    }
    std::string blank;
    while (i < stream.size() && stream[i] != ']') {
      if (stream[i] == '\\' && i + 1 < stream.size()) ++i;
      blank += stream[i++];
    }
    if (i < stream.size()) ++i;  // the closing bracket
    // Only an empty blank after a period is taken as the marked period, so tracing
    // "x.[][\n\n]y.[]" gives back "x\n\ny".
    if (blank.empty() && !out.empty() && out.back() == '.') out.pop_back();
    out += blank;
  }
  return out;
}

}  // namespace verbaloom
