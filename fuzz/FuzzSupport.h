#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace verbaloom::fuzz {

// Above this size the std::regex oracle is skipped: it is quadratic on runs of "<" without
// a ">" and would slow the campaign to a crawl. The cheap invariants still run on every input.
inline constexpr std::size_t kOracleLimit = 1024;

inline constexpr std::string_view kUnsupportedPair =
    "This  language pair is not currently supported";
inline constexpr std::string_view kRefusal = "Server Not Responding ...";

inline std::string asString(const std::uint8_t* data, std::size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

// Reports a broken property with the values involved and aborts, so libFuzzer keeps the
// input as a crash artifact.
[[noreturn]] void fail(std::string_view what, std::string_view input, std::string_view got,
                       std::string_view expected = {});

// True when the text still holds a match of "<[^>]+>".
bool hasTag(std::string_view text);

inline bool contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

}  // namespace verbaloom::fuzz
