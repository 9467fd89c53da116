// What the X11 backend decides from a window's class and a selection's bytes.
#include <gtest/gtest.h>

#include "platform/common/Latin1.h"
#include "platform/x11/Terminals.h"

namespace verbaloom::x11 {
namespace {

// Class names that only start like a terminal's, such as "stalonetray" against "st-256color", are
// not terminals, and neither is the empty name.
TEST(Terminals, ClassNamesOfTerminalsAndOthers) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"xterm", true},
      {"XTerm", true},
      {"UXTerm", true},
      {"org.gnome.Terminal", true},
      {"gnome-terminal-server", true},
      {"konsole", true},
      {"Alacritty", true},
      {"kitty", true},
      {"foot", true},
      {"st-256color", true},
      {"URxvt", true},
      {"xfce4-terminal", true},
      {"firefox", false},
      {"Navigator", false},
      {"kate", false},
      {"stalonetray", false},
      {"", false},
      {"org.kde.dolphin", false},
  };
  for (const auto& [name, terminal] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(isKnownTerminal(name), terminal);
  }
}

// Each byte above 0x7F becomes two UTF-8 bytes, for example 0xE9 becomes C3 A9, while ASCII passes
// unchanged.
TEST(Latin1, BytesAboveAsciiBecomeTwoByteUtf8) {
  EXPECT_EQ(latin1ToUtf8("plain"), "plain");
  EXPECT_EQ(latin1ToUtf8("caf\xe9 \xa0\xff"), "caf\xc3\xa9 \xc2\xa0\xc3\xbf");
  // The input is taken by length, so an embedded NUL is kept rather than ending the string.
  EXPECT_EQ(latin1ToUtf8(std::string_view("a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
}  // namespace verbaloom::x11
