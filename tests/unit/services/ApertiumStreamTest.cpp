#include <gtest/gtest.h>

#include <string>

#include "services/ApertiumStream.h"

namespace verbaloom {
namespace {

TEST(ApertiumStream, IntoTheStream) {
  struct Case {
    std::string text;
    std::string stream;
  };
  const Case cases[] = {
      {"Good morning", "Good morning.[]"},
      {"", ""},
      {"a  b\tc\nd", "a[  ]b[\t]c[\n]d.[]"},
      // A paragraph ends with a marked period, so no rule of the engine spans two.
      {"One\n\nTwo", "One.[][\n\n]Two.[]"},
      {"\n\nTwo\n", "[\n\n]Two[\n].[]"},
      {"[x] ^y$ a/b <c> @d \\e {f}", "\\[x\\] \\^y\\$ a\\/b \\<c\\> \\@d \\\\e \\{f\\}.[]"},
      {"a~b", "a[~]b.[]"},
      {"  ", "[  ]"},
      {std::string("a\0b", 3), "ab.[]"},  // NUL separates requests
      {"\xFFok", "\xEF\xBF\xBDok.[]"},
      {"été", "été.[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(toApertiumStream(c.text), c.stream) << c.text;
}

TEST(ApertiumStream, BackFromTheStreamGivesTheTextAgain) {
  // With the engine left out, text -> stream -> text must change nothing.
  const std::string texts[] = {
      "Good morning, how are you today?",
      "One\n\nTwo\n\n\nThree.\n",
      "[x] ^y$ a/b <c> @d \\e {f} ~g *h #i",
      "tabs\tand   runs\r\nof blanks",
      "ends with a period.",
      "",
      "\n",
  };
  for (const auto& t : texts) EXPECT_EQ(fromApertiumStream(toApertiumStream(t)), t) << t;
}

TEST(ApertiumStream, EngineOutput) {
  EXPECT_EQ(fromApertiumStream("Buenos d\u00edas, c\u00f3mo eres hoy?.[]"),
            "Buenos d\u00edas, c\u00f3mo eres hoy?");
  EXPECT_EQ(fromApertiumStream("Hola[\n]gato.[][\n\n]Buenos d\u00edas.[]"),
            "Hola\ngato\n\nBuenos d\u00edas");
  // Only a period right before an empty superblank is ours.
  EXPECT_EQ(fromApertiumStream("Fin. [\\]x]"), "Fin. ]x");
  // Cut off mid-way: what is there, nothing more.
  EXPECT_EQ(fromApertiumStream("abc\\"), "abc");
  EXPECT_EQ(fromApertiumStream("abc[de"), "abcde");
}

}  // namespace
}  // namespace verbaloom
