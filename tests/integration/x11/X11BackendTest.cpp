// The modifier monitor, the copy shortcut and window activation on a real X server, with
// xdotool pressing keys by X key code as a keyboard would (evdev key codes, as Xvfb's
// keymap has them).

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QProcess>
#include <QStringList>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/DesktopSession.h"
#include "platform/WindowActivation.h"

// Xlib after Qt: its macros (Bool, Status) break Qt headers.
#include <X11/Xlib.h>

namespace verbaloom {
namespace {

// X key codes of the evdev keymap.
constexpr int kShiftL = 50, kShiftR = 62, kControlL = 37, kControlR = 105, kSuperL = 133,
              kAltL = 64;

template <typename Done>
bool serveUntil(Done done, int ms = 20000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  }
  return true;
}

// "down 50 up 50 ..." as one xdotool run, so that the events keep their order.
void keys(const std::vector<std::pair<bool, int>>& steps) {
  QStringList args;
  for (const auto& [down, code] : steps)
    args << (down ? QStringLiteral("keydown") : QStringLiteral("keyup")) << QString::number(code);
  QProcess xdotool;
  xdotool.start(QStringLiteral("xdotool"), args);
  ASSERT_TRUE(xdotool.waitForFinished(10000));
  ASSERT_EQ(xdotool.exitCode(), 0);
}

class X11BackendTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    session_ = openDesktopSession().release();
    monitor_ = session_->flagsMonitor().release();
    injector_ = session_->keyInjector().release();
    monitor_->install([](std::uint16_t code) { reported_.push_back(code); });
  }

  void SetUp() override { reported_.clear(); }

  // Sends the steps, then left Shift down and up as a marker: the server keeps the order of
  // events, so once the marker's two transitions are in, everything before it has been seen.
  // Returns what was reported since the test began, less the marker.
  static std::vector<std::uint16_t> reportedFor(const std::vector<std::pair<bool, int>>& steps) {
    std::vector<std::pair<bool, int>> withMarker = steps;
    withMarker.push_back({true, kShiftL});
    withMarker.push_back({false, kShiftL});
    const std::size_t already = reported_.size();
    keys(withMarker);
    const auto markerSeen = [already] {
      const std::size_t n = reported_.size();
      return n >= already + 2 && reported_[n - 1] == 56 && reported_[n - 2] == 56;
    };
    EXPECT_TRUE(serveUntil(markerSeen));
    std::vector<std::uint16_t> before = reported_;
    if (before.size() >= 2) before.resize(before.size() - 2);
    return before;
  }

  // Kept for the whole run, as the program keeps them.
  static inline DesktopSession* session_ = nullptr;
  static inline FlagsMonitor* monitor_ = nullptr;
  static inline KeyInjector* injector_ = nullptr;
  static inline std::vector<std::uint16_t> reported_;
};

TEST_F(X11BackendTest, ReportsRealTransitionsOfModifiersAsKeyCodes) {
  struct Case {
    const char* what;
    std::vector<std::pair<bool, int>> steps;
    std::vector<std::uint16_t> reported;
  };
  const std::vector<Case> cases = {
      {"left Shift", {{true, kShiftL}, {false, kShiftL}}, {56, 56}},
      {"right Shift", {{true, kShiftR}, {false, kShiftR}}, {60, 60}},
      {"left Control", {{true, kControlL}, {false, kControlL}}, {59, 59}},
      {"right Control", {{true, kControlR}, {false, kControlR}}, {62, 62}},
      {"left Super", {{true, kSuperL}, {false, kSuperL}}, {55, 55}},
      {"left Alt is no hotkey key", {{true, kAltL}, {false, kAltL}}, {}},
      {"a held key pressed again, released twice",
       {{true, kControlL},
        {true, kControlL},
        {true, kControlL},
        {false, kControlL},
        {false, kControlL}},
       {59, 59}},
      {"a release of a key that is up", {{false, kSuperL}}, {}},
  };
  for (const Case& c : cases) {
    reported_.clear();
    EXPECT_EQ(reportedFor(c.steps), c.reported) << c.what;
  }
}

TEST_F(X11BackendTest, KeysAreSeenWhileAnotherProgramGrabsTheKeyboard) {
  // As a menu or a full-screen program does; the user's double press must still count.
  Display* grabber = XOpenDisplay(nullptr);
  ASSERT_NE(grabber, nullptr);
  ASSERT_EQ(XGrabKeyboard(grabber, DefaultRootWindow(grabber), False, GrabModeAsync, GrabModeAsync,
                          CurrentTime),
            GrabSuccess);
  XSync(grabber, False);
  EXPECT_EQ(reportedFor({{true, kControlL}, {false, kControlL}}),
            (std::vector<std::uint16_t>{59, 59}));
  XUngrabKeyboard(grabber, CurrentTime);
  XCloseDisplay(grabber);
}

TEST_F(X11BackendTest, AnFnKeyMappedLaterIsReportedAndReachable) {
  // Xvfb's keymap has no Fn, like most keyboards; give a spare key code the Fn keysym, as a
  // keymap change would, and the monitor must follow.
  EXPECT_FALSE(session_->fnKeyReachable());
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  int minKey = 0, maxKey = 0;
  XDisplayKeycodes(display, &minKey, &maxKey);
  int perKey = 0;
  KeySym* map =
      XGetKeyboardMapping(display, static_cast<KeyCode>(minKey), maxKey - minKey + 1, &perKey);
  int spare = 0;
  for (int key = maxKey; key >= minKey && spare == 0; --key) {
    const KeySym* syms = map + (key - minKey) * perKey;
    if (std::all_of(syms, syms + perKey, [](KeySym sym) { return sym == NoSymbol; })) spare = key;
  }
  XFree(map);
  ASSERT_NE(spare, 0);
  KeySym fn = 0x10081000 + 0x1D0;  // XF86XK_Fn
  XChangeKeyboardMapping(display, spare, 1, &fn, 1);
  XSync(display, False);

  // The keymap change reaches the monitor before the marker's events do.
  EXPECT_EQ(reportedFor({{true, spare}, {false, spare}}), (std::vector<std::uint16_t>{63, 63}));
  EXPECT_TRUE(session_->fnKeyReachable());

  KeySym none = NoSymbol;
  XChangeKeyboardMapping(display, spare, 1, &none, 1);
  XCloseDisplay(display);
}

TEST_F(X11BackendTest, OurCopyShortcutIsNotReportedButTheSameKeyFromAnotherClientIs) {
  injector_->postCopyShortcut();
  EXPECT_EQ(reportedFor({{true, kControlL}, {false, kControlL}}),
            (std::vector<std::uint16_t>{59, 59}));
}

TEST_F(X11BackendTest, NothingIsReportedWhileOwnWindowHasTheFocus) {
  QLineEdit own;
  own.show();
  own.activateWindow();
  ASSERT_TRUE(serveUntil([&] { return own.hasFocus(); }));
  keys({{true, kShiftL}, {false, kShiftL}});
  // The monitor asks whose window has the focus when it reads the events, so it must read
  // them before the window goes.
  serveUntil([] { return false; }, 300);
  own.close();
  ASSERT_TRUE(serveUntil([&] { return !own.isVisible(); }));
  // With the focus elsewhere again, presses count; the ones before did not.
  EXPECT_EQ(reportedFor({{true, kControlL}, {false, kControlL}}),
            (std::vector<std::uint16_t>{59, 59}));
}

TEST_F(X11BackendTest, TheCopyWaitsUntilTheModifiersAreReleased) {
  QLineEdit source(QStringLiteral("the selection"));
  source.selectAll();
  source.show();
  source.activateWindow();
  ASSERT_TRUE(serveUntil([&] { return source.hasFocus(); }));
  QGuiApplication::clipboard()->clear();

  keys({{true, kShiftL}});  // the user still holds Shift
  injector_->postCopyShortcut();
  // Ctrl+Shift+C would be another shortcut: nothing may be sent while Shift is down.
  serveUntil([] { return false; }, 200);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

  keys({{false, kShiftL}});
  EXPECT_TRUE(serveUntil(
      [] { return QGuiApplication::clipboard()->text() == QStringLiteral("the selection"); }));
}

TEST_F(X11BackendTest, TheCopyIsDroppedWhenAModifierStaysDownPastOneSecond) {
  QLineEdit source(QStringLiteral("held too long"));
  source.selectAll();
  source.show();
  source.activateWindow();
  ASSERT_TRUE(serveUntil([&] { return source.hasFocus(); }));
  QGuiApplication::clipboard()->clear();

  keys({{true, kShiftL}});
  injector_->postCopyShortcut();
  serveUntil([] { return false; }, 1300);  // past the one-second bound
  keys({{false, kShiftL}});
  serveUntil([] { return false; }, 300);
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());

  // Given up, not stuck: the next copy goes through.
  injector_->postCopyShortcut();
  EXPECT_TRUE(serveUntil(
      [] { return QGuiApplication::clipboard()->text() == QStringLiteral("held too long"); }));
}

// Window managers that prevent focus stealing still honour a pager's request to activate
// a window. The test stands in for the window manager (there is none on this display), so
// the request lands here rather than being carried out.
TEST_F(X11BackendTest, WindowActivationIsAskedOfTheWindowManagerAsAPager) {
  QLineEdit own;
  own.show();
  ASSERT_TRUE(serveUntil([&] { return own.windowHandle() && own.windowHandle()->isExposed(); }));
  Display* wm = XOpenDisplay(nullptr);
  ASSERT_NE(wm, nullptr);
  XSelectInput(wm, XDefaultRootWindow(wm), SubstructureRedirectMask);
  XSync(wm, False);
  const Atom netActiveWindow = XInternAtom(wm, "_NET_ACTIVE_WINDOW", False);

  requestWindowActivation(own.winId());

  XClientMessageEvent asked{};
  const bool seen = serveUntil(
      [&] {
        while (XPending(wm) > 0) {
          XEvent event;
          XNextEvent(wm, &event);
          if (event.type == ClientMessage && event.xclient.message_type == netActiveWindow) {
            asked = event.xclient;
            return true;
          }
        }
        return false;
      },
      5000);
  XCloseDisplay(wm);  // and with it the window manager's part
  ASSERT_TRUE(seen);
  EXPECT_EQ(asked.window, own.winId());
  EXPECT_EQ(asked.format, 32);
  EXPECT_EQ(asked.data.l[0], 2L);  // source indication: pager
}

}  // namespace
}  // namespace verbaloom

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
