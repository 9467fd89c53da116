/*
 * Checks the helpers that edit and read kwinrc text. withConfigEntry sets or removes one key in
 * the ModifierOnlyShortcuts group and must leave every other line of the file as it was.
 * configEntry reads a key back only from that group. tapEntry and kwinModifier build the value and
 * the key name the entry uses. Each editing case is read back, so writing and reading must agree
 * on the same text.
 */
#include "platform/kde/KwinConfig.h"

#include <gtest/gtest.h>

namespace verbaloom::kde {
namespace {

// This is the group every case edits and reads; a key of the same name under any other header must
// be left alone.
constexpr std::string_view kGroup = "ModifierOnlyShortcuts";

// The user's kwinrc is theirs: only our one entry may change, everything else stays.
TEST(KwinConfig, SetsOrRemovesOneEntryAndKeepsTheRest) {
  struct Case {
    const char* what;
    std::string before;
    std::optional<std::string> value;
    std::string after;
  };
  const std::string other = "[Windows]\nBorderlessMaximizedWindows=true\n";
  // Every case edits the Shift key, and a nullopt value asks for removal, so reading it back
  // afterwards must also give nullopt.
  const Case cases[] = {
      {"an empty file gets the group", "", "x", "[ModifierOnlyShortcuts]\nShift=x\n"},
      {"other groups stay, the group is added after them", other, "x",
       other + "\n[ModifierOnlyShortcuts]\nShift=x\n"},
      {"an entry is replaced in place",
       "[ModifierOnlyShortcuts]\nMeta=launcher\nShift=old\nControl=c\n", "x",
       "[ModifierOnlyShortcuts]\nMeta=launcher\nShift=x\nControl=c\n"},
      {"a new entry goes after the group's keys, before the blank line and the next group",
       "[ModifierOnlyShortcuts]\nMeta=launcher\n\n" + other, "x",
       "[ModifierOnlyShortcuts]\nMeta=launcher\nShift=x\n\n" + other},
      {"removing leaves the other keys", "[ModifierOnlyShortcuts]\nMeta=m\nShift=x\n" + other,
       std::nullopt, "[ModifierOnlyShortcuts]\nMeta=m\n" + other},
      {"removing what is not there changes nothing", other, std::nullopt, other},
      {"the same key in another group is not ours", "[Other]\nShift=keep\n", "x",
       "[Other]\nShift=keep\n\n[ModifierOnlyShortcuts]\nShift=x\n"},
      {"comments and odd spacing stay", "# mine\n[ModifierOnlyShortcuts]\n  Shift = old \n", "x",
       "# mine\n[ModifierOnlyShortcuts]\nShift=x\n"},
      {"a last line without a line feed gets one", "[ModifierOnlyShortcuts]\nMeta=m", "x",
       "[ModifierOnlyShortcuts]\nMeta=m\nShift=x\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string after = withConfigEntry(c.before, kGroup, "Shift", c.value);
    EXPECT_EQ(after, c.after);
    // Reading the result back closes the loop: after a set the value is found, and after a removal
    // it is absent.
    EXPECT_EQ(configEntry(after, kGroup, "Shift"), c.value);
  }
}

TEST(KwinConfig, ReadsTheEntryOfItsGroupOnly) {
  const std::string text =
      "[Other]\nShift=no\n[ModifierOnlyShortcuts][$i]\nShift[$e]= yes \nMeta=\n";
  EXPECT_EQ(configEntry(text, kGroup, "Shift"), "yes");
  EXPECT_EQ(configEntry(text, kGroup, "Meta"), "");
  EXPECT_EQ(configEntry(text, kGroup, "Control"), std::nullopt);
  // An unclosed header is no group, so the Shift line after it belongs to no group and is not
  // found.
  EXPECT_EQ(configEntry("garbage\n[\n=\n[ModifierOnlyShortcuts\nShift=x", kGroup, "Shift"),
            std::nullopt);
}

TEST(KwinConfig, OurEntryCallsTapWithTheKey) {
  EXPECT_EQ(tapEntry("Shift_L"),
            "app.verbaloom.Verbaloom,/app/verbaloom/Verbaloom,app.verbaloom.Hotkey,Tap,Shift_L");
  // Left modifier key names map to the names kwinrc uses in this group; an unknown key gives an
  // empty string.
  EXPECT_EQ(kwinModifier("Shift_L"), "Shift");
  EXPECT_EQ(kwinModifier("Super_L"), "Meta");
  EXPECT_EQ(kwinModifier("Control_L"), "Control");
  EXPECT_EQ(kwinModifier("XF86Fn"), "");
}

}  // namespace
}  // namespace verbaloom::kde
