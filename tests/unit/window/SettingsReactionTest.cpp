// How the translator window sets itself up and reacts to every change of the store.
#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

using Snapshot = std::map<std::string, Value>;

TEST_F(WindowTest, FirstLaunchWritesItsValuesOnce) {
  locale.lang = "de_DE.UTF-8";
  load();
  const Snapshot first = {{launchedBeforeKey, true},
                          {alwaysOnTopKey, false},
                          {watchClipboardKey, true},
                          {hotkeyKey, shiftTitle},
                          {leftLanguageNameKey, std::string("Detect language")},
                          {rightLanguageNameKey, std::string("German")},
                          {leftLanguageCodeKey, std::string("auto")},
                          {rightLanguageCodeKey, std::string("de")}};
  EXPECT_EQ(store->snapshot(), first);
  EXPECT_EQ(transitionsToFire(kKeyShiftL, 4), 4);  // the hotkey works from the start

  // A later launch writes nothing, even after the user removed a value meanwhile (as
  // choosing "None" removes the hotkey) or the locale changed.
  vc.reset();
  store->removeObjectForKey(alwaysOnTopKey);
  store->removeObjectForKey(hotkeyKey);
  store->setString(leftLanguageCodeKey, "fr");
  locale.lang = "it_IT.UTF-8";
  const Snapshot before = store->snapshot();
  load();
  EXPECT_EQ(store->snapshot(), before);
  EXPECT_EQ(transitionsToFire(kKeyShiftL, 8), 0);
}

TEST_F(WindowTest, ViewDidLoadRegistersHandlersAndAppliesTheStoredSettings) {
  launchedBeforeWith(true);
  store->setBool(alwaysOnTopKey, true);
  store->setInteger(fontSizeKey, 14);
  store->setString(hotkeyKey, superTitle);
  load();
  EXPECT_EQ(center.registered,
            (std::vector<AppNotification>{
                AppNotification::didResignActive, AppNotification::controlTextDidChange,
                AppNotification::didBecomeActive, AppNotification::didHide}));
  EXPECT_TRUE(monitor.handler);
  EXPECT_TRUE(view.floating);
  EXPECT_EQ(view.font, (FakeTranslatorView::Font{"Helvetica", 14}));
  EXPECT_EQ(transitionsToFire(kKeySuperL, 4), 4);
  pasteboard.copy("hello");  // the clipboard watch is on
  clock.advance(clipboardWatchDelay);
  EXPECT_EQ(clients.calls.size(), 1u);
}

TEST_F(WindowTest, FontSizeZeroOrAbsentLeavesTheFont) {
  launchedBeforeWith(false);
  load();
  EXPECT_FALSE(view.font);
  store->setInteger(fontSizeKey, 0);
  EXPECT_FALSE(view.font);
  store->setInteger(fontSizeKey, 20);
  EXPECT_EQ(view.font, (FakeTranslatorView::Font{"Helvetica", 20}));
  store->removeObjectForKey(fontSizeKey);
  EXPECT_EQ(view.font, (FakeTranslatorView::Font{"Helvetica", 20}));
}

TEST_F(WindowTest, WithoutAWindowTheWindowStepsAreSkipped) {
  view.window = false;
  launchedBeforeWith(false);
  store->setBool(alwaysOnTopKey, true);
  load();
  vc->viewDidAppear();
  center.post(AppNotification::didBecomeActive);
  EXPECT_FALSE(view.floating);
  EXPECT_EQ(view.delegate, nullptr);
  EXPECT_EQ(view.title, "");
  EXPECT_EQ(view.broughtToFront, 0);
}

TEST_F(WindowTest, HotkeyTitleMapsToItsKeyCode) {
  launchedBeforeWith(false);
  load();
  const std::vector<std::pair<Value, std::uint16_t>> table = {
      {fnTitle, kKeyFn},        {shiftTitle, kKeyShiftL},
      {superTitle, kKeySuperL}, {controlTitle, kKeyControlL},
      {std::string("fn"), 0},   {superTitle, kKeySuperL},
      {std::int64_t{55}, 0}};  // not a title at all: no key
  const std::uint16_t modifiers[] = {kKeyFn, kKeyShiftL, kKeySuperL, kKeyControlL};
  // Which keys fire, and after how many quick transitions: one press and release of Fn,
  // a double press of the others.
  auto firing = [&] {
    std::vector<std::pair<std::uint16_t, int>> fired;
    for (std::uint16_t key : modifiers) {
      if (int n = transitionsToFire(key, 4); n != 0) fired.emplace_back(key, n);
      clock.advance(1);  // no count carried over to the next key
    }
    return fired;
  };
  for (const auto& [stored, code] : table) {
    store->setObject(hotkeyKey, stored);
    const std::vector<std::pair<std::uint16_t, int>> expected =
        code == 0 ? std::vector<std::pair<std::uint16_t, int>>{}
                  : std::vector<std::pair<std::uint16_t, int>>{{code, code == kKeyFn ? 2 : 4}};
    EXPECT_EQ(firing(), expected);
  }
  store->setString(hotkeyKey, controlTitle);
  store->removeObjectForKey(hotkeyKey);
  EXPECT_TRUE(firing().empty());
}

// Closing and reopening (from the tray, say) keeps the highlighted segment, the title and
// the service that gets the next request one and the same.
TEST_F(WindowTest, ReopenedWindowKeepsSegmentTitleAndServiceTogether) {
  launchedBeforeWith(false);
  load();
  vc->viewDidAppear();
  EXPECT_EQ(view.title, "Google");
  const std::vector<std::pair<int, std::string>> segments = {
      {3, "promt"}, {4, "offline"}, {1, "mcrsf"}, {2, "yandex_str"}, {0, "google"}};
  for (const auto& [segment, client] : segments) {
    view.segment = segment;
    vc->serviceChosen();
    const std::string title = view.title;
    view.delegate->windowWillClose();
    app.hidden = false;
    vc->viewDidAppear();
    SCOPED_TRACE(title);
    EXPECT_EQ(view.title, title);
    EXPECT_EQ(view.segment, segment);

    clock.advance(3);
    clients.calls.clear();
    view.console = "two words";
    center.post(AppNotification::controlTextDidChange);
    clock.advance(0.5);
    ASSERT_EQ(clients.calls.size(), 1u);
    EXPECT_EQ(clients.calls[0].client, client);
  }
}

class LanguageRefreshTest : public WindowTest {
 protected:
  void loadWith(bool copyTrans, const std::string& console) {
    launchedBeforeWith(copyTrans);
    load();
    view.console = console;
  }
};

TEST_F(LanguageRefreshTest, TranslatesTheConsoleTextOnceWithoutTheWatch) {
  loadWith(false, "word");
  view.segment = 1;
  vc->serviceChosen();  // Microsoft, with no text yet: nothing asked
  ASSERT_TRUE(clients.calls.empty());
  store->setString(rightLanguageCodeKey, "fr");
  vc->languagesChanged();
  ASSERT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(clients.calls[0].client, "mcrsf");
  EXPECT_EQ(clients.calls[0].str, "word");
  EXPECT_EQ(clients.calls[0].rght, "fr");
  view.result.clear();
  vc->serviceChosen();  // the answer is kept for the new pair
  EXPECT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(view.result, "mcrsf:word");
}

TEST_F(LanguageRefreshTest, WithNoTextNothingIsAsked) {
  for (bool copyTrans : {false, true}) {
    SCOPED_TRACE(copyTrans);
    clients.calls.clear();
    pasteboard.copy("copied before the window opened");
    loadWith(copyTrans, "");
    store->setString(rightLanguageCodeKey, "fr");
    vc->languagesChanged();
    clock.advance(1);
    EXPECT_TRUE(clients.calls.empty());
    view.segment = 1;
    vc->serviceChosen();  // still no text for another service either
    EXPECT_TRUE(clients.calls.empty());
  }
}

TEST_F(LanguageRefreshTest, ACopiedTextIsAskedAgainButNeverOurOwnOutput) {
  loadWith(true, "typed long ago");
  pasteboard.copy("hello");
  clock.advance(0.1);
  ASSERT_EQ(clients.calls.size(), 1u);
  clock.advance(3);
  vc->copyResult();  // our own output on the clipboard now
  clock.advance(0.1);
  ASSERT_EQ(clients.calls.size(), 1u);

  store->setString(rightLanguageCodeKey, "fr");
  vc->languagesChanged();
  ASSERT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(clients.calls[1].str, "hello");
  EXPECT_EQ(clients.calls[1].rght, "fr");
  clock.advance(3);
  EXPECT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(view.result, "google:hello");

  // The same pair again: its answer is already cached.
  vc->languagesChanged();
  clock.advance(3);
  EXPECT_EQ(clients.calls.size(), 2u);
}

class HandOffTest : public WindowTest {};

TEST_F(HandOffTest, WithoutTheWatchTheTextIsTranslatedEachTime) {
  launchedBeforeWith(false);
  load();
  view.segment = 1;
  vc->serviceChosen();
  pasteboard.copy("user's clipboard");
  for (int i = 1; i <= 2; ++i) {
    vc->handOff("sent text");
    EXPECT_EQ(clients.count("mcrsf"), static_cast<std::size_t>(i));
    EXPECT_EQ(app.activations, i);  // brought forward each time, like the hotkey does
  }
  EXPECT_EQ(view.result, "mcrsf:sent%20text");
  EXPECT_EQ(pasteboard.content, "user's clipboard");
  // The handed-over text is the window's current one, its answer kept.
  vc->serviceChosen();
  EXPECT_EQ(clients.count("mcrsf"), 2u);
  view.segment = 0;
  vc->serviceChosen();
  ASSERT_EQ(clients.count("google"), 1u);
  EXPECT_EQ(clients.calls.back().str, "sent%20text");
}

// Whether the watch reads the program's own copy back (X11) or not (Wayland).
class HandOffWithWatchTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HandOffWithWatchTest, TheTextIsTranslatedAtOnceAndLandsOnTheClipboard) {
  pasteboard.ownCopiesReadBack = GetParam();
  launchedBeforeWith(true);
  load();
  pasteboard.copy("user's clipboard");
  clock.advance(0.1);
  ASSERT_EQ(clients.calls.size(), 1u);

  clock.advance(3);
  vc->handOff("sent text");
  EXPECT_EQ(pasteboard.written, "sent text");
  EXPECT_EQ(app.activations, 1);
  ASSERT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(clients.calls[1].str, "sent%20text");
  clock.advance(1);
  EXPECT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(view.result, "google:sent%20text");

  // The text translated last changes nothing visible.
  clock.advance(3);
  vc->handOff("sent text");
  clock.advance(1);
  EXPECT_EQ(clients.calls.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(OwnCopies, HandOffWithWatchTest, ::testing::Bool(), [](const auto& named) {
  return named.param ? "ReadBack" : "NotReadBack";
});

TEST_F(HandOffTest, StaleMessagesInAnOlderSettingsFileAreIgnored) {
  // Earlier versions passed the hand-off text and the language change through the store
  // under these keys; what a file may still hold of them is nothing to act on.
  launchedBeforeWith(false);
  store->setBool("refresh lang", true);
  store->setString("service go", "old text");
  view.console = "typed";
  load();
  clock.advance(5);
  EXPECT_TRUE(clients.calls.empty());
  EXPECT_EQ(app.activations, 0);
  EXPECT_EQ(pasteboard.writes, 0);
  EXPECT_EQ(view.result, "");
}

TEST_F(WindowTest, HandlersOutlivingTheControllerDoNothing) {
  launchedBeforeWith(true);
  load();
  vc.reset();
  center.post(AppNotification::didBecomeActive);
  center.post(AppNotification::controlTextDidChange);
  monitor.transition(kKeyFn);
  store->setBool(alwaysOnTopKey, true);
  clock.advance(5);
  EXPECT_TRUE(clients.calls.empty());
  EXPECT_EQ(clock.activeTimers(), 0u);
}

}  // namespace
}  // namespace verbaloom::test
