// The text every client receives, and the length measure of the dispatch's limit.
#include "services/TextPrep.h"

#include <utf8proc.h>

#include <array>
#include <cstdint>
#include <string>

#include "services/Shapers.h"

namespace verbaloom {
namespace {

// Built at compile time; bytes 128-255 stay false, so every byte of a non-ASCII UTF-8 character is
// escaped.
constexpr std::array<bool, 256> makeQueryAllowed() {
  std::array<bool, 256> allowed{};
  for (int c = 'a'; c <= 'z'; ++c) allowed[static_cast<std::size_t>(c)] = true;
  for (int c = 'A'; c <= 'Z'; ++c) allowed[static_cast<std::size_t>(c)] = true;
  for (int c = '0'; c <= '9'; ++c) allowed[static_cast<std::size_t>(c)] = true;
  for (char c : std::string_view("-._~!$&'()*+,;=:@/?")) {
    allowed[static_cast<unsigned char>(c)] = true;
  }
  return allowed;
}
constexpr std::array<bool, 256> kQueryAllowed = makeQueryAllowed();

const auto* bytesOf(std::string_view text) {
  return reinterpret_cast<const utf8proc_uint8_t*>(text.data());
}

}  // namespace

std::string percentEncodeQuery(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // A byte becomes at most three characters, so this one reservation covers the worst case.
  out.reserve(text.size() * 3);
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (kQueryAllowed[c]) {
      out += ch;
    } else {
      out += '%';
      // High nibble first, then low: byte 0xC3 becomes "%C3".
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string preparedText(std::string_view text) {
  std::string s(text);
  // "&" passes the encoder unescaped yet would split the query parameter there, so it is spelled
  // out first.
  replaceAll(s, "&", " and ");
  return percentEncodeQuery(s);
}

std::size_t graphemeLength(std::string_view utf8) {
  const auto* p = bytesOf(utf8);
  auto left = static_cast<utf8proc_ssize_t>(utf8.size());
  std::size_t count = 0;
  // The decoder's state carries across steps so that multi-code-point clusters such as flag pairs
  // count once.
  utf8proc_int32_t prev = -1;  // -1: at the start or right after an invalid byte
  utf8proc_int32_t state = 0;
  while (left > 0) {
    utf8proc_int32_t cp = -1;
    const utf8proc_ssize_t n = utf8proc_iterate(p, left, &cp);
    if (n <= 0) {
      // A stray byte stands alone and ends whatever cluster came before it.
      ++count;
      prev = -1;
      state = 0;
      ++p;
      --left;
      continue;
    }
    // The first code point, or one after a stray byte, always opens a cluster; otherwise utf8proc
    // decides from the previous code point and the state.
    if (prev < 0 || utf8proc_grapheme_break_stateful(prev, cp, &state)) ++count;
    prev = cp;
    p += n;
    left -= n;
  }
  return count;
}

bool isValidUtf8(std::string_view bytes) {
  const auto* p = bytesOf(bytes);
  const auto* end = p + bytes.size();
  while (p < end) {
    // ASCII bytes are passed over inline; only bytes of 0x80 and above go to the decoder, which
    // returns a non-positive length for a malformed or truncated sequence.
    if (*p < 0x80) {
      ++p;
      continue;
    }
    utf8proc_int32_t cp = -1;
    const utf8proc_ssize_t n = utf8proc_iterate(p, end - p, &cp);
    if (n <= 0) return false;
    p += n;
  }
  return true;
}

}  // namespace verbaloom
