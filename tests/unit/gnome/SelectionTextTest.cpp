/*
 * Table test for selectionText, which turns a selection's types and bytes into the text to use, or
 * nullopt when nothing should be taken. Each case pairs the offered data with the expected
 * optional and prints its label on failure.
 */
#include <gtest/gtest.h>

#include "platform/gnome/ExtensionPorts.h"

namespace verbaloom::gnome {
namespace {

// The selection comes from whichever program owns it, by way of the Shell: any types, any
// bytes. Only a plain text the user may have meant is taken.
TEST(SelectionText, TakesPlainTextAndNothingElse) {
  struct Case {
    const char* what;
    SelectionData data;
    std::optional<std::string> text;
  };
  // Its last byte is outside ASCII, so this is not valid UTF-8: under STRING it is converted and
  // taken, but under text/plain it yields nothing.
  const std::string latin1 = "caf\xe9";
  const Case cases[] = {
      {"UTF-8 text", {{"text/plain;charset=utf-8", "kilo"}, {"text/plain", "kilo"}}, "kilo"},
      {"the charset type first",
       {{"text/plain;charset=utf-8", "one"}, {"UTF8_STRING", "two"}},
       "one"},
      {"X11's STRING is Latin-1", {{"STRING", latin1}}, "caf\xc3\xa9"},
      {"text/plain that is not UTF-8", {{"text/plain", latin1}}, std::nullopt},
      {"nothing offered", {}, std::nullopt},
      {"only other types", {{"image/png", "\x89PNG"}}, std::nullopt},
      {"an empty text", {{"text/plain;charset=utf-8", ""}}, std::nullopt},
      {"a trailing NUL is no part of the text",
       {{"UTF8_STRING", std::string("kilo\0", 5)}},
       "kilo"},
      {"a password manager's secret copy",
       {{"text/plain;charset=utf-8", "hunter2"}, {"x-kde-passwordManagerHint", "secret"}},
       std::nullopt},
      {"a password manager's hint that is not secret",
       {{"text/plain;charset=utf-8", "kilo"}, {"x-kde-passwordManagerHint", "other"}},
       "kilo"},
      {"the program's own copy",
       {{"text/plain;charset=utf-8", "Kilo"}, {"application/x-verbaloom-copy", "1"}},
       std::nullopt},
      {"more than a megabyte",
       {{"text/plain;charset=utf-8", std::string(2 << 20, 'a')}},
       std::nullopt},
  };
  // Results are compared as optionals, so a case that expects nullopt fails on any text at all,
  // even an empty one.
  for (const Case& c : cases) {
    EXPECT_EQ(selectionText(c.data), c.text) << c.what;
  }
}

}  // namespace
}  // namespace verbaloom::gnome
