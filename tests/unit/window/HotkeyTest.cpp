// The modifier double-press detector, driven by key transitions on the virtual clock.
#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

constexpr std::uint16_t kOption = 58;
constexpr std::uint16_t kCapsLock = 57;

struct Step {
  double gap;  // seconds since the previous transition
  std::uint16_t key;
};

struct Case {
  const char* name;
  std::optional<std::string> hotkey;  // stored "Short hotkeys", nothing for absent
  std::vector<Step> steps;
  int fires;       // selection requests
  int countAfter;  // right after the last transition
};

std::vector<Step> quick(std::uint16_t key, int n, double gap = 0.1) {
  return std::vector<Step>(static_cast<std::size_t>(n), Step{gap, key});
}

class HotkeyTest : public WindowTest {
 protected:
  void run(const Case& c) {
    if (c.hotkey) store->setString(hotkeyKey, *c.hotkey);
    launchedBeforeWith(false);
    load();
    for (const Step& s : c.steps) {
      clock.advance(s.gap);
      monitor.transition(s.key);
    }
  }
};

TEST_F(HotkeyTest, TransitionTable) {
  const std::vector<Case> cases = {
      {"no hotkey stored", std::nullopt, quick(kKeyShiftL, 4), 0, 0},
      {"shift, 0.4 s gaps", shiftTitle, quick(kKeyShiftL, 4, 0.4), 1, 0},
      {"shift held 0.45 s", shiftTitle, quick(kKeyShiftL, 4, 0.45), 1, 0},
      {"shift, 0.6 s pause in the middle",
       shiftTitle,
       {{0, kKeyShiftL}, {0.4, kKeyShiftL}, {0.6, kKeyShiftL}, {0.4, kKeyShiftL}},
       0,
       2},
      {"two quick shift presses for capitals", shiftTitle, quick(kKeyShiftL, 4, 0.2), 1, 0},
      {"six quick transitions", shiftTitle, quick(kKeyShiftL, 6), 1, 2},
      {"eight quick transitions", shiftTitle, quick(kKeyShiftL, 8), 2, 0},
      {"command with shift in between",
       superTitle,
       {{0, kKeySuperL},
        {0.1, kKeyShiftL},
        {0.1, kKeySuperL},
        {0.1, kKeyShiftL},
        {0.1, kKeySuperL},
        {0.1, kKeySuperL}},
       1,
       0},
      {"control", controlTitle, quick(kKeyControlL, 4), 1, 0},
      {"shift chosen, control pressed", shiftTitle, quick(kKeyControlL, 4), 0, 0},
      {"right shift", shiftTitle, quick(kKeyShiftR, 8), 0, 0},
      {"right command", superTitle, quick(kKeySuperR, 8), 0, 0},
      {"right control", controlTitle, quick(kKeyControlR, 8), 0, 0},
      {"option and caps lock",
       shiftTitle,
       {{0, kOption}, {0.1, kOption}, {0.1, kCapsLock}, {0.1, kCapsLock}},
       0,
       0},
      {"fn held for a long time", fnTitle, {{0, kKeyFn}, {30, kKeyFn}}, 1, 0},
      {"fn twice", fnTitle, quick(kKeyFn, 4), 2, 0},
      {"fn when shift is chosen", shiftTitle, quick(kKeyFn, 4), 0, 0},
      {"shift when fn is chosen", fnTitle, quick(kKeyShiftL, 4), 0, 0},
      {"title of no row", "Option ( Double press )", quick(kKeyShiftL, 4), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vc.reset();
    store = std::make_shared<MemoryDefaults>();
    setStandardDefaults(store);
    selection.requests = 0;
    run(c);
    EXPECT_EQ(selection.requests, c.fires);
    // The count left over shows in how few transitions of the chosen key fire next.
    if (const std::uint16_t key = c.hotkey ? hotkeyCode(*c.hotkey) : 0; key != 0) {
      const int needed = key == kKeyFn ? 2 : 4;
      EXPECT_EQ(transitionsToFire(key, needed), needed - c.countAfter);
    }
  }
}

TEST_F(HotkeyTest, PauseOfHalfASecondZeroesTheCount) {
  run({"", shiftTitle, quick(kKeyShiftL, 3), 0, 3});
  clock.advance(0.49);
  monitor.transition(kKeyShiftL);  // the fourth, just in time
  EXPECT_EQ(selection.requests, 1);

  for (int i = 0; i < 3; ++i) monitor.transition(kKeyShiftL);
  clock.advance(0.5);
  monitor.transition(kKeyShiftL);  // too late to be the fourth: the first of a new count
  EXPECT_EQ(selection.requests, 1);
  // A fresh double press after the pause fires as usual.
  EXPECT_EQ(transitionsToFire(kKeyShiftL, 4), 3);
}

TEST_F(HotkeyTest, RemovingTheChoiceSilencesTheKeyUntilChosenAgain) {
  run({"", fnTitle, {}, 0, 0});
  EXPECT_EQ(transitionsToFire(kKeyFn, 2), 2);
  store->removeObjectForKey(hotkeyKey);
  for (int i = 0; i < 3; ++i) monitor.transition(kKeyFn);
  EXPECT_EQ(selection.requests, 1);
  // Chosen again, it starts from an empty count: the taps while absent were not counted.
  store->setString(hotkeyKey, fnTitle);
  EXPECT_EQ(transitionsToFire(kKeyFn, 2), 2);
}

TEST_F(HotkeyTest, ChangingTheChoiceLeavesTheCount) {
  run({"", shiftTitle, quick(kKeyShiftL, 2), 0, 2});
  store->setString(hotkeyKey, superTitle);
  EXPECT_EQ(transitionsToFire(kKeySuperL, 4), 2);  // the new key, from the count so far
}

}  // namespace
}  // namespace verbaloom::test
