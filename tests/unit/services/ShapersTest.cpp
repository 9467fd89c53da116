/*
 * Checks the reply shapers for the translation and dictionary services; each takes a raw server
 * reply and gives display text. For the Google and dictionary shapers the tests also build a
 * reference that applies each replacement over the whole text in turn, using the same replaceAll
 * and stripTags helpers. The reference is compared with the shaper on many random replies built
 * from pattern fragments, so a single-pass shaper must give exactly the same result. Fixed seeds
 * make these runs repeatable.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "services/Shapers.h"

namespace verbaloom {
namespace {

// One table row holds a label, the raw reply, and the exact text the shaper must give.
struct Case {
  const char* name;
  std::string reply;
  std::string shown;
};

// This is passed as the request prefix, and a reply containing it is taken as a refusal page.
const std::string kPrefix = "http://127.0.0.1:1/translate_a/single?client=";
// The double blank is part of the expected text and must match exactly.
const std::string kUnsupported = "This  language pair is not currently supported";
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n";

TEST(ShapeGoogle, Replies) {
  // Records are joined in order and only the \n escape becomes a line break. An empty reply gives
  // a lone > from the appended marker. The unsupported-pair check comes before the refusal check.
  const Case cases[] = {
      {"one record", R"([[["Hallo","Hello",null,null,10]],null,"en"])", "Hallo"},
      {"records joined in order",
       R"([[["Hallo. ","Hello. ",null,null,10],["Welt","World",null,null,10]],null,"en",null,null,null,null,[]])",
       "Hallo. Welt"},
      {"escaped line break", R"([[["a\nb","x\ny",null]],null,"en"])", "a\nb"},
      {"other escapes stay", R"([[["say \"hi\" \u00e9","x"]],null])", R"(say \"hi\" \u00e9)"},
      {"empty reply", "", ">"},
      {"unsupported pair", R"([null,null,"xx"])", kUnsupported},
      {"refusal page quoting the address",
       "<html><p>Sorry</p><p>" + kPrefix + "gtx&amp;sl=en</p></html>", "Server Not Responding ..."},
      {"both: unsupported wins", "[null," + kPrefix, kUnsupported},
  };
  for (const auto& c : cases) EXPECT_EQ(shapeGoogle(c.reply, kPrefix), c.shown) << c.name;
}

TEST(ShapeGoogle, OnlyCompactRepliesAreCutApart) {
  // A compact reply has no blank outside strings, though blanks at either end are allowed. An
  // unterminated string or a trailing backslash still counts as compact, since no outside blank
  // was seen.
  const struct {
    const char* name;
    std::string reply;
    bool compact;
  } cases[] = {
      {"compact", R"([[["Hallo","Hello",null,null,10]],null,"en"])", true},
      {"blanks inside strings", R"([[["Hallo Welt, ja","Hello, world",null]],null,"en"])", true},
      {"blanks at the ends", " \r\n[[[\"Hallo\",\"Hello\"]],null]\n", true},
      {"escaped quote then a comma and blank in the string", R"([[["say \", hi\"","x"]],null])",
       true},
      {"escaped backslash ends the string", R"([[["a\\", "b"]],null])", false},
      {"blank after a comma", R"([[["Hallo", "Hello", null, null, 10]], null, "en"])", false},
      {"blank after a bracket", R"([ [["Hallo","Hello"]],null])", false},
      {"pretty-printed", "[\n  [\n    [\"Hallo\",\"Hello\"]\n  ]\n]", false},
      {"tab between tokens", "[[[\"Hallo\",\t\"Hello\"]],null]", false},
      {"unterminated string", R"([[["Hallo, ja)", true},
      {"lone backslash at the end", "[[[\"a\\", true},
      {"empty", "", true},
  };
  for (const auto& c : cases) EXPECT_EQ(isCompactGoogleReply(c.reply), c.compact) << c.name;
}

TEST(ShapeGoogle, EmptyPrefixNeverMeansRefusal) {
  // std::string::find with an empty needle matches at position 0, so an empty prefix must not mark
  // every reply as refused. The text comes back with the trailing > marker.
  EXPECT_EQ(shapeGoogle("plain text", ""), "plain text>");
}

// The reply cut apart the plain way: each step over the whole text in turn.
std::string googleStepsInTurn(std::string s, std::string_view prefix) {
  // Each replacement runs over the whole result of the previous one, so a removal can join
  // fragments into a pattern that a later step then matches.
  replaceAll(s, "[[[\"", "");
  replaceAll(s, "\",\"", "<");
  replaceAll(s, ",[\"", ">");
  // The marker is appended before tags are stripped, and stripTags leaves a lone > in place, which
  // is why an empty reply gives >.
  s += '>';
  stripTags(s);
  replaceAll(s, "\\n", "\n");
  // The unsupported check runs first, so a reply that has both patterns reports the unsupported
  // pair.
  if (s.find("[null,") != std::string::npos) return kUnsupported;
  if (s.find(prefix) != std::string::npos) return "Server Not Responding ...";
  return s;
}

TEST(ShapeGoogle, AgreesWithTheStepsAppliedInTurn) {
  // Pieces of every pattern, so that removals and replacements join them into new ones.
  const std::vector<std::string> tokens = {
      "[[[\"", "[", "[[",  "\"", ",", "\",\"", ",[\"",  ",[", "\",",   "<",     ">",
      "\\",    "n", "\\n", "a",  " ", "[null", "null,", "\n", kPrefix, "http:", "<>"};
  // A fixed seed makes a failing reply reproducible, and the assertion prints that reply.
  std::mt19937 rng(5);
  std::uniform_int_distribution<std::size_t> count(0, 16);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  // There are up to 16 tokens per reply over 40000 replies. ASSERT stops at the first difference,
  // so only one reply is reported.
  for (int i = 0; i < 40000; ++i) {
    std::string reply;
    for (std::size_t n = count(rng); n > 0; --n) reply += tokens[pick(rng)];
    ASSERT_EQ(shapeGoogle(reply, kPrefix), googleStepsInTurn(reply, kPrefix)) << "reply: " << reply;
  }
}

TEST(ShapeYandexStr, Replies) {
  // Only text inside text elements is kept, and several of them are joined. The standard
  // declaration and its line feed are removed, but a declaration written another way leaves its
  // line feed behind. Entities stay undecoded, and an error whose message is only in attributes
  // gives an empty string.
  const Case cases[] = {
      {"translation",
       kDecl + R"(<Translation code="200" lang="en-ru"><text>Привет мир</text></Translation>)",
       "Привет мир"},
      {"line breaks kept", kDecl + "<T><text>one\ntwo\n</text></T>", "one\ntwo\n"},
      {"declaration written differently keeps its line feed",
       "<?xml version='1.0' encoding='UTF-8'?>\n<T><text>x</text></T>", "\nx"},
      {"no declaration", "<T><text>x</text></T>", "x"},
      {"entities undecoded", kDecl + "<T><text>salt &amp; pepper</text></T>", "salt &amp; pepper"},
      {"several texts joined", kDecl + "<T><text>a</text><text>b</text></T>", "ab"},
      {"error in attributes", kDecl + R"(<Error code="401" message="API key is invalid"/>)", ""},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shapeYandexStr(c.reply), c.shown) << c.name;
}

TEST(ShapeYandexDic, Entries) {
  // A headword sits between blanks and each translation variant starts a new line. Synonyms follow
  // two blanks apart and each meaning adds an arrow. Each example starts a line, and a translated
  // example is joined to its translation with a bullet.
  const Case cases[] = {
      {"headword, variant with meaning, example with translation",
       kDecl +
           R"(<DicResult><head/><def pos="noun"><text>time</text><tr pos="noun"><text>время</text>)"
           R"(<mean><text>period</text></mean><ex><text>long time</text><tr><text>долгое время</text>)"
           R"(</tr></ex></tr></def></DicResult>)",
       " time \n время ➜ period \n long time ● долгое время "},
      {"synonyms two blanks apart, one arrow per meaning",
       R"(<def><text>go</text><tr pos="v"><text>идти</text><syn><text>ехать</text></syn>)"
       R"(<mean><text>walk</text></mean><mean><text>ride</text></mean></tr></def>)",
       " go \n идти  ехать ➜ walk ➜ ride "},
      {"example without translation gets no bullet", "<ex><text>alone</text></ex>", "\n alone "},
      {"examples one after another",
       "<ex><text>a</text></ex><ex><text>b</text><tr><text>c</text></tr></ex>", "\n a \n b ● c "},
      {"second definition continues the line",
       R"(<def><text>a</text><tr x="1"><text>b</text></tr></def><def><text>c</text></def>)",
       " a \n b  c "},
      {"entities undecoded", "<def><text>R&amp;D</text></def>", " R&amp;D "},
      {"no entry", kDecl + R"(<DicResult><head/></DicResult>)", ""},
      {"a blank is an entry", "<DicResult> </DicResult>", " "},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shapeYandexDic(c.reply), c.shown) << c.name;
}

// The entry's layout done the plain way: each rewrite over the whole text in turn.
std::string dicRewritesInTurn(std::string s) {
  // The order matters: the bullet join of an example with its translation must run before the
  // generic text rewrites. The line break before tr with a blank only hits tr tags that carry
  // attributes, leaving an example's bare tr to the bullet rule.
  replaceAll(s, kDecl, "");
  replaceAll(s, "<ex>", "\n<ex>");
  replaceAll(s, "</text><tr><text>", " \u25CF ");
  replaceAll(s, "<tr ", "\n<tr ");
  replaceAll(s, "<mean>", "\u279C");
  replaceAll(s, "<text>", " ");
  replaceAll(s, "</text>", " ");
  stripTags(s);
  return s;
}

TEST(ShapeYandexDic, AgreesWithTheRewritesAppliedInTurn) {
  const std::vector<std::string> tokens = {
      "<ex>",       "</ex>", "<text>", "</text>", "<tr>", "<tr ", "</tr>", "<mean>",
      "<def>",      "<",     ">",      " ",       "a",    "</te", "xt>",   "ex>",
      "<tr><text>", kDecl,   "<?xml",  "<tr",     "tr",   "<me",  "an>"};
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::size_t> count(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
  for (int i = 0; i < 20000; ++i) {
    std::string reply;
    for (std::size_t n = count(rng); n > 0; --n) reply += tokens[pick(rng)];
    ASSERT_EQ(shapeYandexDic(reply), dicRewritesInTurn(reply)) << "reply: " << reply;
  }
}

TEST(ShapeMcrsf, Replies) {
  // The element's content is kept together with the white space around it. The error marker counts
  // only when its two words run together with no blank between them.
  const Case cases[] = {
      {"one element",
       R"(<string xmlns="http://schemas.microsoft.com/2003/10/Serialization/">Hallo Welt</string>)",
       "Hallo Welt"},
      {"white space outside stays", "  <string>x</string>\n", "  x\n"},
      {"error page", "<html><h1>Argument Exception</h1><p>Method: Translate()</p></html>",
       kUnsupported},
      {"marker in the middle", "before Argument ExceptionMethod: after", kUnsupported},
      {"blank between the words is no marker", "<h1>Argument Exception</h1> <p>Method: x</p>",
       "Argument Exception Method: x"},
      {"other error page passes as text", "<html><body>Bad Gateway</body></html>", "Bad Gateway"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(shapeMcrsf(c.reply), c.shown) << c.name;
}

TEST(Shapers, HugeOneTagRepliesShapeToTheirEmptyResult) {
  // The reply is a single tag about eight mebibytes long. Each shaper must strip it whole, leaving
  // only the > that the Google shaper appends.
  const std::string tag = "<" + std::string(8u << 20, 'x') + ">";
  EXPECT_EQ(shapeGoogle(tag, kPrefix), ">");
  EXPECT_EQ(shapeYandexStr(tag), "");
  EXPECT_EQ(shapeYandexDic(tag), "");
  EXPECT_EQ(shapeMcrsf(tag), "");
}

}  // namespace
}  // namespace verbaloom
