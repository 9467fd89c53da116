/*
 * Tests four text helpers. preparedText turns each '&' into " and " and then percent-encodes the
 * result for a query. percentEncodeQuery is checked on all 256 single bytes against an explicit
 * allowed set. graphemeLength counts user-perceived characters rather than bytes or code points.
 * isValidUtf8 accepts only well-formed input. Malformed and truncated UTF-8 appears in each table,
 * so the behaviour on bad bytes is fixed as well as on good text.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "services/TextPrep.h"

namespace verbaloom {
namespace {

TEST(PreparedText, Examples) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {"salt & pepper", "salt%20%20and%20%20pepper"},
      {"été", "%C3%A9t%C3%A9"},
      {"a+b=c", "a+b=c"},
      {"a&&b", "a%20and%20%20and%20b"},
      {"", ""},
      {"100% #1\n", "100%25%20%231%0A"},
      {"\"q\" [x] {y} <z> \\ ^ ` |",
       "%22q%22%20%5Bx%5D%20%7By%7D%20%3Cz%3E%20%5C%20%5E%20%60%20%7C"},
      {"\xFF", "%FF"},  // stray bytes are encoded, not dropped
  };
  // The first case shows the order of the steps. '&' becomes " and " before encoding, so together
  // with the spaces already around it "salt & pepper" has two spaces on each side of "and", giving
  // %20%20. '+' and '=' stay as they are because they are in the allowed set.
  for (const auto& c : cases) EXPECT_EQ(preparedText(c.in), c.out) << c.in;
}

TEST(PercentEncodeQuery, ExactlyTheAllowedSetStays) {
  const std::string_view allowed =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._~!$&'()*+,;=:@/?";
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int b = 0; b < 256; ++b) {
    // The cast through char covers bytes 128 to 255 as well; these are negative when char is
    // signed.
    const char c = static_cast<char>(b);
    // An allowed byte stays as itself. Any other byte becomes '%' and two upper-case hex digits.
    // For example, byte 35 ('#') gives kHex[35 >> 4] = '2' and kHex[35 & 15] = '3', so "%23".
    const std::string expected = allowed.find(c) != std::string_view::npos
                                     ? std::string(1, c)
                                     : std::string{'%', kHex[b >> 4], kHex[b & 15]};
    EXPECT_EQ(percentEncodeQuery(std::string(1, c)), expected) << "byte " << b;
  }
}

TEST(GraphemeLength, CountsUserPerceivedCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::size_t length;
  };
  // The rules these cases fix: a letter with its combining marks is one cluster, CR LF is one, a
  // pair of regional indicators is one, a ZWJ sequence is one, and a jamo run forming a syllable
  // is one. Each invalid or truncated byte counts alone, and a combining mark after such a byte
  // starts its own cluster.
  const Case cases[] = {
      {"empty", "", 0},
      {"ascii", "hello", 5},
      {"precomposed and combining", "\u00E9e\u0301", 2},
      {"CR LF is one", "a\r\nb", 3},
      {"flag", "\U0001F1EB\U0001F1F7", 1},
      {"two flags", "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", 2},
      {"ZWJ family", "\U0001F468\u200D\U0001F469\u200D\U0001F467", 1},
      {"Hangul jamo syllable", "\u1100\u1161\u11A8", 1},
      {"invalid bytes count one each",
       "a\xFF\xFE"
       "b",
       4},
      {"truncated sequence", "e\xCC", 2},
      {"combining mark after a stray byte starts its own cluster", "\xFF\u0301", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(graphemeLength(c.text), c.length) << c.name;
}

TEST(GraphemeLength, CombiningMarksDoNotCountTowardsTheLimit) {
  // 1000 clusters of a letter and three acute accents: 7000 bytes, 4000 code points.
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "a\u0301\u0301\u0301";
  // Each cluster is 7 bytes: 'a' is one byte and each U+0301 is two, so 1 + 3 * 2 = 7, and 1000
  // clusters make 7000 bytes.
  EXPECT_EQ(text.size(), 7000u);
  EXPECT_EQ(graphemeLength(text), 1000u);
  // One more base letter adds exactly one cluster, however many marks come before it.
  EXPECT_EQ(graphemeLength(text + "b"), 1001u);
}

TEST(IsValidUtf8, WellFormedOnly) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  // Well formed means shortest form, no surrogates, nothing above U+10FFFF and no cut-off
  // sequence. NUL is an ordinary valid byte, which is why its case is built with an explicit
  // length of 3.
  const Case cases[] = {
      {"empty", "", true},
      {"ascii with NUL", std::string("a\0b", 3), true},
      {"two, three and four bytes", "\u00E9\u20AC\U0001F600", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", true},
      {"overlong two bytes", "\xC0\xAF", false},
      {"overlong three bytes", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"truncated", "ab\xC3", false},
      {"stray continuation", "\x80", false},
      {"latin-1 byte", "caf\xE9", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidUtf8(c.bytes), c.valid) << c.name;
}

}  // namespace
}  // namespace verbaloom
