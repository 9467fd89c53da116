/*
 * Checks stripTags and replaceAll, which both edit a string in place, in three ways: against a
 * fixed case table, against std::regex on random short inputs, and on multi-megabyte inputs. The
 * expected results pin down leftmost, non-overlapping matching. A tag is '<', then one or more
 * characters other than '>', then '>'. A replacement is never scanned again.
 */
#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "services/Shapers.h"

namespace verbaloom {
namespace {

// Takes its argument by value, so stripTags edits a copy and the table's literals stay as they
// are; replaced works the same way.
std::string stripped(std::string s) {
  stripTags(s);
  return s;
}

std::string replaced(std::string s, std::string_view from, std::string_view to) {
  replaceAll(s, from, to);
  return s;
}

TEST(StripTags, DeletesEveryLeftmostMatch) {
  struct Case {
    const char* in;
    const char* out;
  };
  const Case cases[] = {
      {"", ""},
      {"plain", "plain"},
      {"a<b>c", "ac"},
      {"<a>b<c>", "b"},
      {"<>", "<>"},           // needs one character between
      {"x<>y<z>w", "x<>yw"},  // "<>" kept, the scan resumes after its "<"
      {"<<a>", ""},           // the first "<" starts the match; "<" is not ">"
      {"a<b", "a<b"},         // never closed
      {"a>b", "a>b"},
      {"<a\nb>c", "c"},  // line breaks are inside the class
      {"<a>>", ">"},
      {"<a><", "<"},
  };
  // The streamed input names the failing case, because EXPECT_EQ carries on through the rest of
  // the table.
  for (const auto& c : cases) EXPECT_EQ(stripped(c.in), c.out) << "input: " << c.in;
}

TEST(StripTags, AgreesWithTheRegexOnShortTexts) {
  // The pattern the cases describe. A negated class also matches '\n', which is why a tag may span
  // lines.
  const std::regex tag("<[^>]+>");
  // Four symbols reach every branch: both brackets, an ordinary letter and a line break.
  const char alphabet[] = {'<', '>', 'a', '\n'};
  // A fixed seed makes the 20000 inputs the same on every run, so a failure reproduces.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> len(0, 12);
  std::uniform_int_distribution<int> pick(0, 3);
  for (int i = 0; i < 20000; ++i) {
    std::string s;
    for (int n = len(rng); n > 0; --n) s += alphabet[pick(rng)];
    // ASSERT stops at the first mismatch instead of reporting thousands.
    ASSERT_EQ(stripped(s), std::regex_replace(s, tag, "")) << "input: " << s;
  }
}

TEST(StripTags, HugeSingleTagAndUnclosedRun) {
  // 8u << 20 is 8388608 bytes, 8 MiB.
  const std::size_t size = 8u << 20;
  std::string tag = "<" + std::string(size, 'a') + ">tail";
  stripTags(tag);
  EXPECT_EQ(tag, "tail");

  // Every '<' starts a match that never closes, so the size must stay the same.
  std::string unclosed(size, '<');
  stripTags(unclosed);
  EXPECT_EQ(unclosed.size(), size);

  std::string many;
  // size / 4 is 2097152 copies of the four-byte "<a>b", again 8 MiB in total, and one 'b' per copy
  // remains.
  for (std::size_t i = 0; i < size / 4; ++i) many += "<a>b";
  stripTags(many);
  EXPECT_EQ(many, std::string(size / 4, 'b'));
}

TEST(ReplaceAll, NonOverlappingFromTheLeft) {
  struct Case {
    const char* in;
    const char* from;
    const char* to;
    const char* out;
  };
  // "aaa" with "aa" gives "ba": the first match takes bytes 0 and 1, the scan resumes at byte 2,
  // and a single 'a' is left there.
  const Case cases[] = {
      {"aaa", "aa", "b", "ba"},
      {"aaaa", "aa", "b", "bb"},
      {"abcabc", "abc", "", ""},
      {"xabcx", "abc", "ABCDE", "xABCDEx"},
      {"abab", "ab", "ababab", "abababababab"},  // replacement is not rescanned
      {"none", "zz", "y", "none"},
      {"a,b,,c,", ",", "\n", "a\nb\n\nc\n"},
      {"", "a", "b", ""},
      {"keep", "", "x", "keep"},  // an empty pattern changes nothing
  };
  for (const auto& c : cases) {
    EXPECT_EQ(replaced(c.in, c.from, c.to), c.out) << c.in << " / " << c.from;
  }
}

}  // namespace
}  // namespace verbaloom
