// Modifier taps reported by the desktop (the D-Bus method, a compositor's key binding)
// drive the same double-press detector as key transitions do.
#include "WindowFixture.h"
#include "window/TapMonitor.h"

namespace verbaloom::test {
namespace {

struct Tap {
  double gap;  // seconds since the previous tap
  const char* key;
  // True when the program's own window is active; a double tap made entirely in that state fires
  // nothing.
  bool ownWindowActive = false;
};

struct Case {
  const char* name;
  std::string hotkey;
  std::vector<Tap> taps;
  // How many selection requests the taps should cause.
  int fires;
};

class TapTest : public WindowTest {
 protected:
  // Builds the controller with the TapMonitor as its flags source, so taps reach the same hotkey
  // detector as key transitions.
  void load(const std::string& hotkey) {
    launchedBeforeWith(false);
    store->setString(hotkeyKey, hotkey);
    vc = std::make_unique<ViewController>(ViewControllerPorts{
        clock, pasteboard, keys, view, app, center, taps, clients.clients(), runner, selection});
    vc->viewDidLoad();
  }

  TapMonitor taps;
};

TEST_F(TapTest, TapsCountAsPressAndRelease) {
  const std::vector<Case> cases = {
      {"two quick taps", shiftTitle, {{0, "Shift_L"}, {0.3, "Shift_L"}}, 1},
      {"two slow taps", shiftTitle, {{0, "Shift_L"}, {0.6, "Shift_L"}}, 0},
      {"one tap", shiftTitle, {{0, "Shift_L"}}, 0},
      {"right-hand key", shiftTitle, {{0, "Shift_R"}, {0.1, "Shift_R"}}, 0},
      {"control chosen", controlTitle, {{0, "Control_L"}, {0.1, "Control_L"}}, 1},
      {"super chosen, shift tapped", superTitle, {{0, "Shift_L"}, {0.1, "Shift_L"}}, 0},
      {"own window active", shiftTitle, {{0, "Shift_L", true}, {0.1, "Shift_L", true}}, 0},
      {"own window active for the first tap only",
       shiftTitle,
       {{0, "Shift_L", true}, {0.1, "Shift_L"}, {0.1, "Shift_L"}},
       1},
      {"fn fires on one tap", fnTitle, {{0, "XF86Fn"}}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vc.reset();
    // A new store per case keeps one case's hotkey out of the next; the controller is reset first
    // so none still holds the old store.
    store = std::make_shared<MemoryDefaults>();
    setStandardDefaults(store);
    selection.requests = 0;
    load(c.hotkey);
    for (const Tap& t : c.taps) {
      clock.advance(t.gap);
      // tap returns true for every known key name, whether or not the tap counts.
      EXPECT_TRUE(taps.tap(t.key, t.ownWindowActive));
    }
    EXPECT_EQ(selection.requests, c.fires);
    // A second of quiet so no tap carries into the next case's count.
    clock.advance(1);
  }
}

TEST_F(TapTest, UnknownKeyNamesAreRefused) {
  load(shiftTitle);
  // Names match exactly: other case, a trailing space, an empty name and unsupported keys are all
  // refused.
  for (const char* name : {"", "a", "shift_l", "Alt_L", "Shift_L "}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(taps.tap(name, false));
  }
  // Nothing was counted: it takes the usual two taps.
  taps.tap("Shift_L", false);
  EXPECT_EQ(selection.requests, 0);
  taps.tap("Shift_L", false);
  EXPECT_EQ(selection.requests, 1);
}

TEST_F(TapTest, TapsAndKeyTransitionsFeedOneDetector) {
  TapMonitor other;
  FakeFlagsMonitor keysMonitor;
  // FlagsMonitors joins both sources into the one port the controller watches.
  FlagsMonitors both({&keysMonitor, &other});
  launchedBeforeWith(false);
  store->setString(hotkeyKey, shiftTitle);
  vc = std::make_unique<ViewController>(ViewControllerPorts{
      clock, pasteboard, keys, view, app, center, both, clients.clients(), runner, selection});
  vc->viewDidLoad();
  keysMonitor.transition(kKeyShiftL);
  keysMonitor.transition(kKeyShiftL);
  // The two transitions are one press and release; the tap adds the second press and completes the
  // double press.
  other.tap("Shift_L", false);
  EXPECT_EQ(selection.requests, 1);
}

}  // namespace
}  // namespace verbaloom::test
