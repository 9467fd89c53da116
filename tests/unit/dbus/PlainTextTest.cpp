/*
 * Checks how pickPlainText chooses text from a list of type and bytes pairs under a byte limit,
 * and how isValidUtf8 judges byte strings. Each table case goes through pickPlainText, and its
 * kind and text are compared with the expected ones, with the case's label printed on failure.
 * Together the cases fix the preference among type names, show that invalid or empty text moves
 * the pick on to the next entry, and show that Latin-1 is converted before the size limit is
 * applied.
 */
#include "app/dbus/PlainText.h"

#include <gtest/gtest.h>

#include <vector>

namespace verbaloom::dbus {
namespace {

using Kind = PlainTextPick::Kind;

TEST(PlainText, PicksTheFirstUsablePlainTextType) {
  struct Case {
    const char* what;
    PasteboardData pasteboard;
    Kind kind;
    std::string text;
  };
  // The order of the entries is not the order of preference: in "UTF-8 preferred over plain" the
  // plain entry comes first, yet the charset entry wins.
  const std::vector<Case> cases = {
      {"UTF-8 MIME type", {{"text/plain;charset=utf-8", "Hello"}}, Kind::text, "Hello"},
      {"type in other case and spacing",
       {{"Text/Plain; charset=UTF-8",
         "Gr\xC3\xBC\xC3\x9F"
         "e"}},
       Kind::text,
       "Gr\xC3\xBC\xC3\x9F"
       "e"},
      {"X selection target", {{"UTF8_STRING", "x"}}, Kind::text, "x"},
      {"plain text without charset", {{"text/plain", "abc"}}, Kind::text, "abc"},
      {"Latin-1 STRING is converted", {{"STRING", "\xE9t\xE9"}}, Kind::text, "\xC3\xA9t\xC3\xA9"},
      {"UTF-8 preferred over plain",
       {{"text/plain", "plain"}, {"text/plain;charset=utf-8", "utf8"}},
       Kind::text,
       "utf8"},
      {"invalid UTF-8 falls through to the next type",
       {{"text/plain;charset=utf-8", "\xFF\xFE"}, {"STRING", "ok"}},
       Kind::text,
       "ok"},
      {"empty text falls through",
       {{"UTF8_STRING", ""}, {"text/plain", "next"}},
       Kind::text,
       "next"},
      {"a C string's terminating NUL is dropped",
       {{"text/plain", std::string("Hello\0\0", 7)}},
       Kind::text,
       "Hello"},
      {"only NULs", {{"text/plain", std::string(2, '\0')}}, Kind::none, ""},
      {"only an image", {{"image/png", "\x89PNG"}}, Kind::none, ""},
      {"nothing at all", {}, Kind::none, ""},
      {"only invalid UTF-8", {{"text/plain", "\xC0\xAF"}}, Kind::none, ""},
      {"only an empty text", {{"text/plain;charset=utf-8", ""}}, Kind::none, ""},
  };
  for (const Case& c : cases) {
    // A limit of 1024 bytes is far above every text in the table, so no case here can yield the
    // tooLarge kind.
    const PlainTextPick pick = pickPlainText(c.pasteboard, 1024);
    EXPECT_EQ(pick.kind, c.kind) << c.what;
    EXPECT_EQ(pick.text, c.text) << c.what;
  }
}

TEST(PlainText, RefusesTextBeyondTheLimit) {
  // Sixteen bytes at a limit of sixteen still pass, so the limit is inclusive and seventeen is the
  // first length refused.
  EXPECT_EQ(pickPlainText({{"text/plain", std::string(16, 'a')}}, 16).kind, Kind::text);
  EXPECT_EQ(pickPlainText({{"text/plain", std::string(17, 'a')}}, 16).kind, Kind::tooLarge);
  // The limit is on the UTF-8 text: Latin-1 grows on conversion.
  EXPECT_EQ(pickPlainText({{"STRING", std::string(10, '\xE9')}}, 16).kind, Kind::tooLarge);
}

TEST(PlainText, Utf8Validation) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},
      {"plain ASCII", true},
      {"\xC3\xA9", true},           // é
      {"\xE2\x82\xAC", true},       // €
      {"\xF0\x9F\x98\x80", true},   // an emoji, four bytes
      {"\xC3", false},              // cut short
      {"\xE2\x82", false},          // cut short
      {"\xC0\xAF", false},          // overlong
      {"\xE0\x80\xAF", false},      // overlong
      {"\xED\xA0\x80", false},      // a UTF-16 surrogate
      {"\xF4\x90\x80\x80", false},  // past U+10FFFF
      {"\x80", false},              // a lone continuation byte
      {"a\xFF", false},
  };
  // The raw bytes are streamed as the failure message, so a failing case shows its own input.
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(isValidUtf8(bytes), valid) << bytes;
}

}  // namespace
}  // namespace verbaloom::dbus
