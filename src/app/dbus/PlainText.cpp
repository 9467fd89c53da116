/*
 * Finds a pasteboard's plain text. Type names are normalised, then fixed candidates are tried in
 * order of preference. Each candidate is decoded: trailing NULs go, Latin-1 is widened to UTF-8,
 * and UTF-8 must pass isValidUtf8. The first non-empty text wins, unless its UTF-8 is over the
 * limit, which ends the search as tooLarge.
 */
#include "app/dbus/PlainText.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string_view>

namespace verbaloom::dbus {
namespace {

enum class Encoding { utf8, latin1 };

struct Candidate {
  std::string_view type;
  Encoding encoding;
};

// In order of preference. "text/plain" without a charset is taken only when it is UTF-8.
constexpr std::array<Candidate, 5> kCandidates{{
    {"text/plain;charset=utf-8", Encoding::utf8},
    {"text/plain;charset=utf8", Encoding::utf8},
    {"utf8_string", Encoding::utf8},
    {"text/plain", Encoding::utf8},
    {"string", Encoding::latin1},
}};

// Drops spaces and tabs and lowercases: "text/plain; charset=UTF-8" becomes
// "text/plain;charset=utf-8".
std::string normalized(std::string_view type) {
  std::string out;
  for (const char ch : type) {
    if (ch == ' ' || ch == '\t') continue;
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  }
  return out;
}

std::string latin1ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
      out += ch;
    } else {
      // Each byte from 0x80 up becomes two: 0xE9 gives 0xC3 0xA9. The output never shrinks, so the
      // reservation is a lower bound.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

// C programs often send a string with its terminating NUL (gdbus's b'...' does); it is
// not part of the text.
std::optional<std::string> decode(std::string bytes, Encoding encoding) {
  while (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
  // A value of only NULs counts as absent, and the next candidate is tried.
  if (bytes.empty()) return std::nullopt;
  if (encoding == Encoding::latin1) return latin1ToUtf8(bytes);
  if (!isValidUtf8(bytes)) return std::nullopt;
  return bytes;
}

}  // namespace

bool isValidUtf8(const std::string& bytes) {
  std::size_t i = 0;
  const std::size_t n = bytes.size();
  while (i < n) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t extra = 0;
    std::uint32_t cp = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0FU;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07U;
    } else {
      return false;
    }
    // Too few bytes left after the lead: with n = 3, i = 1 and extra = 2, only one byte follows,
    // so 2 <= 2 rejects.
    if (n - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      // E2 82 AC builds 0x2, then 0x82, then 0x20AC, which passes the range checks.
      cp = (cp << 6) | (next & 0x3FU);
    }
    // Overlong forms, UTF-16 surrogates and values past U+10FFFF.
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) ||
        (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
      return false;
    i += extra + 1;
  }
  return true;
}

PlainTextPick pickPlainText(const PasteboardData& pasteboard, std::size_t limit) {
  // Two types that normalise alike keep the first in the pasteboard's sorted order. The pointers
  // stay valid only for this call.
  std::map<std::string, const std::string*> byType;
  for (const auto& [type, bytes] : pasteboard) byType.emplace(normalized(type), &bytes);
  for (const Candidate& candidate : kCandidates) {
    const auto found = byType.find(std::string(candidate.type));
    if (found == byType.end()) continue;
    std::optional<std::string> text = decode(*found->second, candidate.encoding);
    // An invalid or empty candidate is skipped: Latin-1 bytes under "text/plain" fail as UTF-8, so
    // "STRING" may still supply the text.
    if (!text) continue;
    // The limit applies to the decoded UTF-8, which for Latin-1 can be up to twice the sent bytes.
    if (text->size() > limit) return {PlainTextPick::Kind::tooLarge, {}};
    return {PlainTextPick::Kind::text, std::move(*text)};
  }
  // Kind::none.
  return {};
}

}  // namespace verbaloom::dbus
