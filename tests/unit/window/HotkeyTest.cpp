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
  int fires;                // selection requests
  std::int64_t countAfter;  // right after the last transition
};

std::vector<Step> quick(std::uint16_t key, int n, double gap = 0.1) {
  return std::vector<Step>(static_cast<std::size_t>(n), Step{gap, key});
}

class HotkeyTest : public WindowTest {
 protected:
  void run(const Case& c) {
    if (c.hotkey) store->setString(ShortHotkeys, *c.hotkey);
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
      {"shift, 0.4 s gaps", shift, quick(kKeyShiftL, 4, 0.4), 1, 0},
      {"shift held 0.45 s", shift, quick(kKeyShiftL, 4, 0.45), 1, 0},
      {"shift, 0.6 s pause in the middle",
       shift,
       {{0, kKeyShiftL}, {0.4, kKeyShiftL}, {0.6, kKeyShiftL}, {0.4, kKeyShiftL}},
       0,
       2},
      {"two quick shift presses for capitals", shift, quick(kKeyShiftL, 4, 0.2), 1, 0},
      {"six quick transitions", shift, quick(kKeyShiftL, 6), 1, 2},
      {"eight quick transitions", shift, quick(kKeyShiftL, 8), 2, 0},
      {"command with shift in between",
       cmd,
       {{0, kKeySuperL},
        {0.1, kKeyShiftL},
        {0.1, kKeySuperL},
        {0.1, kKeyShiftL},
        {0.1, kKeySuperL},
        {0.1, kKeySuperL}},
       1,
       0},
      {"control", ctrl, quick(kKeyControlL, 4), 1, 0},
      {"shift chosen, control pressed", shift, quick(kKeyControlL, 4), 0, 0},
      {"right shift", shift, quick(kKeyShiftR, 8), 0, 0},
      {"right command", cmd, quick(kKeySuperR, 8), 0, 0},
      {"right control", ctrl, quick(kKeyControlR, 8), 0, 0},
      {"option and caps lock",
       shift,
       {{0, kOption}, {0.1, kOption}, {0.1, kCapsLock}, {0.1, kCapsLock}},
       0,
       0},
      {"fn held for a long time", FN, {{0, kKeyFn}, {30, kKeyFn}}, 1, 0},
      {"fn twice", FN, quick(kKeyFn, 4), 2, 0},
      {"fn when shift is chosen", shift, quick(kKeyFn, 4), 0, 0},
      {"shift when fn is chosen", FN, quick(kKeyShiftL, 4), 0, 0},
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
    EXPECT_EQ(vc->plusHotKey(), c.countAfter);
  }
}

TEST_F(HotkeyTest, PauseOfHalfASecondZeroesTheCount) {
  run({"", shift, quick(kKeyShiftL, 3), 0, 3});
  clock.advance(0.49);
  EXPECT_EQ(vc->plusHotKey(), 3);
  clock.advance(0.01);
  EXPECT_EQ(vc->plusHotKey(), 0);
  // A fresh double press after the pause fires as usual.
  for (const Step& s : quick(kKeyShiftL, 4)) {
    clock.advance(s.gap);
    monitor.transition(s.key);
  }
  EXPECT_EQ(selection.requests, 1);
}

TEST_F(HotkeyTest, RemovingTheChoiceSilencesTheKeyButKeepsItsCode) {
  run({"", FN, {}, 0, 0});
  EXPECT_EQ(vc->shHotKey(), kKeyFn);
  store->removeObjectForKey(ShortHotkeys);
  EXPECT_EQ(vc->shHotKey(), kKeyFn);
  for (int i = 0; i < 4; ++i) monitor.transition(kKeyFn);
  EXPECT_EQ(selection.requests, 0);
  EXPECT_EQ(vc->plusHotKey(), 0);
}

TEST_F(HotkeyTest, ChangingTheChoiceLeavesTheCount) {
  run({"", shift, quick(kKeyShiftL, 2), 0, 2});
  store->setString(ShortHotkeys, cmd);
  EXPECT_EQ(vc->shHotKey(), kKeySuperL);
  EXPECT_EQ(vc->plusHotKey(), 2);
}

}  // namespace
}  // namespace verbaloom::test
