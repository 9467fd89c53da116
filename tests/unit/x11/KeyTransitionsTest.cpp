/*
 * Tests three X11 helpers. keyCodeForKeysym maps modifier keysyms to the detector's key codes,
 * TransitionFilter passes only real press or release changes, and OwnKeyEvents claims the XTest
 * press and release the program announced through expectPressAndRelease, so they are told apart
 * from other key events.
 */
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "platform/x11/KeyCodes.h"
#include "platform/x11/TransitionFilter.h"
#include "settings/Constants.h"

namespace verbaloom::x11 {
namespace {

using Clock = OwnKeyEvents::Clock;
using std::chrono::milliseconds;

// Left and right sides of each modifier map to distinct codes, while Alt, Meta, Caps Lock, Level3
// Shift, letters and keysym 0 all map to 0.
TEST(KeyCodes, ModifierKeysymsMapToTheDetectorsCodes) {
  const std::vector<std::pair<std::uint32_t, std::uint16_t>> table = {{XK_Shift_L, 56},
                                                                      {XK_Super_L, 55},
                                                                      {XK_Control_L, 59},
                                                                      {kKeysymFn, 63},
                                                                      {XK_Shift_R, 60},
                                                                      {XK_Super_R, 54},
                                                                      {XK_Control_R, 62},
                                                                      {XK_Alt_L, 0},
                                                                      {XK_Meta_L, 0},
                                                                      {XK_Caps_Lock, 0},
                                                                      {XK_ISO_Level3_Shift, 0},
                                                                      {XK_a, 0},
                                                                      {XK_c, 0},
                                                                      {0, 0}};
  for (const auto& [keysym, code] : table) EXPECT_EQ(keyCodeForKeysym(keysym), code) << keysym;
  // The right-hand keys must never be mistaken for any hotkey choice.
  for (const std::uint32_t keysym : {0xffe2U, 0xffecU, 0xffe4U})  // Shift_R, Super_R, Control_R
    for (const auto& title : hotkeyTitles) EXPECT_NE(keyCodeForKeysym(keysym), hotkeyCode(title));
}

// The filter keeps each key's down state: only a press of an up key or a release of a down key
// counts, so repeats, stray releases and key 300 do not.
TEST(TransitionFilter, PassesOnlyRealChangesOfState) {
  TransitionFilter filter;
  // (key, press, is a transition)
  const std::vector<std::tuple<std::uint32_t, bool, bool>> events = {
      {50, false, false},  // release of a key that was never down
      {50, true, true},   {50, true, false},  {50, true, false},   // auto-repeat
      {62, true, true},                                            // another key
      {50, false, true},  {50, false, false},                      // a second release
      {62, false, true},  {50, true, true},   {300, true, false},  // outside the X key code range
  };
  for (const auto& [key, press, expected] : events)
    EXPECT_EQ(filter.accept(key, press), expected) << key << (press ? " down" : " up");
}

TEST(TransitionFilter, AKeyHeldAtStartIsDown) {
  TransitionFilter filter;
  // setDown seeds a key already held when watching begins, so its next press counts as a repeat
  // and its release counts as a transition.
  filter.setDown(37, true);
  EXPECT_FALSE(filter.accept(37, true));
  EXPECT_TRUE(filter.accept(37, false));
}

TEST(OwnKeyEvents, ClaimsExactlyTheInjectedPressAndRelease) {
  OwnKeyEvents own;
  const auto t0 = Clock::now();
  // One expectation admits exactly one XTest press and one XTest release of key 37, and events
  // from a real keyboard or of other keys do not use it up.
  own.expectPressAndRelease(37, t0);
  EXPECT_FALSE(own.claim(37, true, /*fromXTest=*/false, t0)) << "a real keyboard's Ctrl";
  EXPECT_FALSE(own.claim(50, true, true, t0)) << "another key from XTest";
  EXPECT_TRUE(own.claim(37, true, true, t0));
  EXPECT_FALSE(own.claim(37, true, true, t0)) << "only one press was posted";
  EXPECT_TRUE(own.claim(37, false, true, t0 + milliseconds(5)));
  // The same key from another XTest client afterwards is the user's (or a test tool's).
  EXPECT_FALSE(own.pending(t0 + milliseconds(6)));
  EXPECT_FALSE(own.claim(37, true, true, t0 + milliseconds(6)));
  EXPECT_FALSE(own.claim(37, false, true, t0 + milliseconds(7)));
}

TEST(OwnKeyEvents, AnInjectionThatNeverArrivesExpires) {
  OwnKeyEvents own;
  const auto t0 = Clock::now();
  own.expectPressAndRelease(37, t0);
  // The expectation stays pending until kArrivalWindow has passed, and a claim at exactly t0 plus
  // the window fails, so the end is exclusive.
  EXPECT_TRUE(own.pending(t0 + OwnKeyEvents::kArrivalWindow - milliseconds(1)));
  EXPECT_FALSE(own.claim(37, true, true, t0 + OwnKeyEvents::kArrivalWindow));
}

TEST(OwnKeyEvents, BackToBackInjectionsAddUp) {
  OwnKeyEvents own;
  const auto t0 = Clock::now();
  own.expectPressAndRelease(37, t0);
  own.expectPressAndRelease(37, t0 + milliseconds(1));
  // Two expectations stack into two presses and two releases, and a fifth claim finds nothing
  // left.
  for (bool press : {true, true, false, false}) EXPECT_TRUE(own.claim(37, press, true, t0));
  EXPECT_FALSE(own.claim(37, true, true, t0));
}

}  // namespace
}  // namespace verbaloom::x11
