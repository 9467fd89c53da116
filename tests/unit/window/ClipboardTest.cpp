// Selection capture, the clipboard watch, the copy control and the console's typing pause.
#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

class ClipboardWatchTest : public WindowTest {
 protected:
  void SetUp() override {
    launchedBeforeWith(true);
    load();
  }
  // Copies spaced beyond the Google back-off, as a user copying now and then would.
  void copy(const std::string& text) {
    clock.advance(3);
    pasteboard.copy(text);
    clock.advance(clipboardWatchDelay);
  }
};

TEST_F(ClipboardWatchTest, TranslatesEachNewTextOnce) {
  pasteboard.copy("hello");
  clock.advance(clipboardWatchDelay);
  EXPECT_EQ(clients.count("google"), 1u);
  EXPECT_EQ(view.result, "google:hello");
  EXPECT_EQ(clients.calls.back().str, "hello");

  copy("hello");  // the same text again
  EXPECT_EQ(clients.count("google"), 1u);
  copy("world");
  EXPECT_EQ(clients.count("google"), 2u);
  EXPECT_EQ(view.result, "google:world");
}

// The watch sleeps while nothing is copied: no timer wakes the program, yet every copy is
// translated one tick after it was made, whenever it comes.
TEST_F(ClipboardWatchTest, SleepsUntilACopyAndTranslatesItAtTheNextTick) {
  EXPECT_EQ(clock.activeTimers(), 0u);
  clock.advance(60);
  EXPECT_EQ(clock.activeTimers(), 0u);

  clock.advance(0.037);  // anywhere between two ticks of a clock that never ran
  pasteboard.copy("first");
  clock.advance(0.05);
  pasteboard.copy("second");  // within the same tick: one timer, the latest text
  EXPECT_EQ(clock.activeTimers(), 1u);
  clock.advance(clipboardWatchDelay - 0.05 - 0.001);
  EXPECT_TRUE(clients.calls.empty());
  clock.advance(0.001);
  ASSERT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(clients.calls[0].str, "second");

  clock.advance(3);  // the Google back-off is over: nothing is left to wake for
  EXPECT_EQ(clock.activeTimers(), 0u);
  clock.advance(100);
  EXPECT_EQ(clients.calls.size(), 1u);
  pasteboard.copy("third");
  clock.advance(clipboardWatchDelay);
  EXPECT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(view.result, "google:third");
}

// Only a new copy reaches the dispatch: typed text is not overridden by an older clipboard,
// and nothing the user did not copy is sent.
TEST_F(WindowTest, WatchActsOnNewCopiesOnly) {
  enum class Do { copy, type, saveOutput };
  struct Step {
    Do what;
    std::string text;
  };
  struct Case {
    const char* name;
    std::optional<std::string> clipboardAtStart;
    std::vector<Step> steps;
    std::vector<std::string> sent;
  };
  const std::vector<Case> cases = {
      {"typed text stays", "Hello world", {{Do::type, "The cat sleeps"}}, {"The%20cat%20sleeps"}},
      {"copy then type", {}, {{Do::copy, "Hello"}, {Do::type, "cat"}}, {"Hello", "cat"}},
      {"same text copied again", {}, {{Do::copy, "Hello"}, {Do::copy, "Hello"}}, {"Hello"}},
      {"same text copied again after typing is a new copy",
       {},
       {{Do::copy, "Hello"}, {Do::type, "cat"}, {Do::copy, "Hello"}},
       {"Hello", "cat", "Hello"}},
      {"own output", {}, {{Do::copy, "Hello"}, {Do::saveOutput, ""}}, {"Hello"}},
      {"empty text copied", {}, {{Do::copy, ""}}, {}},
      {"clipboard from before the start", "Hello", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vc.reset();
    clients.calls.clear();
    store = std::make_shared<MemoryDefaults>();
    setStandardDefaults(store);
    view = FakeTranslatorView();
    pasteboard = FakePasteboard();
    launchedBeforeWith(true);
    pasteboard.content = c.clipboardAtStart;
    load();
    for (const Step& step : c.steps) {
      clock.advance(3);  // beyond the Google back-off, as a user would be
      switch (step.what) {
        case Do::copy:
          pasteboard.copy(step.text);
          break;
        case Do::type:
          view.console = step.text;
          center.post(AppNotification::controlTextDidChange);
          break;
        case Do::saveOutput:
          vc->copyResult();
          break;
      }
      clock.advance(1);  // many ticks of the watch, and the typing pause
    }
    std::vector<std::string> sent;
    for (const auto& call : clients.calls) sent.push_back(call.str);
    EXPECT_EQ(sent, c.sent);
    if (!c.sent.empty()) {
      EXPECT_EQ(view.result, "google:" + c.sent.back());
    }
  }
}

TEST_F(ClipboardWatchTest, NoTextOnTheClipboardIsNotAnError) {
  pasteboard.copy(std::nullopt);  // an image, say
  clock.advance(1);
  EXPECT_TRUE(clients.calls.empty());
  copy("text again");  // the watch still runs
  EXPECT_EQ(clients.count("google"), 1u);
}

TEST_F(ClipboardWatchTest, OwnCopiedOutputIsNotTranslatedBack) {
  copy("hello");
  vc->copyResult();
  EXPECT_EQ(pasteboard.content, "google:hello");

  clock.advance(5);
  EXPECT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(view.result, "google:hello");
  // It is the current text all the same: another service is asked for it.
  view.segment = 1;
  vc->serviceChosen();
  ASSERT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(clients.calls.back().client, "mcrsf");
  EXPECT_EQ(clients.calls.back().str, "google:hello");

  copy("other");
  EXPECT_EQ(clients.calls.size(), 3u);
  // Once forgotten, copying our old output is an ordinary new text.
  copy("google:hello");
  EXPECT_EQ(clients.calls.size(), 4u);
}

TEST_F(ClipboardWatchTest, CopyControlWithEmptyResultPutsEmptyText) {
  vc->copyResult();
  EXPECT_EQ(pasteboard.content, "");
  EXPECT_EQ(pasteboard.writes, 1);
}

TEST_F(ClipboardWatchTest, WatchFollowsActivationAndAlwaysTop) {
  pasteboard.copy("about to leave");
  center.post(AppNotification::didResignActive);  // the tick due for it is called off too
  EXPECT_EQ(clock.activeTimers(), 0u);
  pasteboard.copy("while away");
  EXPECT_EQ(clock.activeTimers(), 0u);
  clock.advance(1);
  EXPECT_TRUE(clients.calls.empty());

  // Back in front, the copy made meanwhile is taken at the first tick.
  center.post(AppNotification::didBecomeActive);
  EXPECT_EQ(view.broughtToFront, 1);
  clock.advance(clipboardWatchDelay);
  ASSERT_EQ(clients.count("google"), 1u);
  EXPECT_EQ(clients.calls.back().str, "while%20away");

  store->setBool(alwaysOnTopKey, true);
  EXPECT_TRUE(view.floating);
  center.post(AppNotification::didResignActive);
  copy("elsewhere");
  EXPECT_EQ(clients.count("google"), 2u);

  store->setBool(watchClipboardKey, false);
  clock.advance(3);
  pasteboard.copy("watch off");
  EXPECT_EQ(clock.activeTimers(), 0u);
  clock.advance(1);
  EXPECT_EQ(clients.count("google"), 2u);
}

TEST_F(ClipboardWatchTest, ClosingHidesOnceAndStopsTheWatch) {
  view.delegate = nullptr;
  vc->viewDidAppear();
  ASSERT_EQ(view.delegate, vc.get());
  view.delegate->windowWillClose();
  EXPECT_TRUE(app.hidden);
  EXPECT_EQ(app.hideCalls, 2);  // as delegate, then for the hide notification; then it stops
  pasteboard.copy("while closed");
  clock.advance(1);
  EXPECT_TRUE(clients.calls.empty());

  app.hidden = false;
  center.post(AppNotification::didBecomeActive);
  EXPECT_EQ(view.broughtToFront, 1);
  clock.advance(clipboardWatchDelay);
  EXPECT_EQ(clients.count("google"), 1u);
}

// The copy shortcut the user may choose for programs that offer no selection, and the
// poll that waits for the copied text to arrive.
class CopyFallbackTest : public WindowTest {
 protected:
  static constexpr double kChangePoll = 0.01;  // how soon the poll sees a copied text
  void pressShiftTwice() {
    for (int i = 0; i < 4; ++i) monitor.transition(kKeyShiftL);
  }
  void loadWithShift(bool copyTrans) {
    launchedBeforeWith(copyTrans);
    store->setString(hotkeyKey, shiftTitle);
    store->setBool(copyShortcutFallbackKey, true);
    load();
  }
};

TEST_F(CopyFallbackTest, CopiedSelectionIsTranslatedAtOnceWithoutTheWatch) {
  loadWithShift(false);
  pasteboard.copy("old clipboard");
  pressShiftTwice();
  EXPECT_EQ(keys.posts, 1);
  EXPECT_EQ(clock.repeatingTimers(), 1u);  // the poll for the copied text

  clock.advance(0.05);               // the other program has not copied yet
  pasteboard.copy("old clipboard");  // what was there before the press is no answer
  clock.advance(0.01);
  EXPECT_TRUE(clients.calls.empty());
  EXPECT_EQ(app.activations, 0);
  pasteboard.copy("selection");
  clock.advance(0.01);
  EXPECT_EQ(clock.repeatingTimers(), 0u);
  EXPECT_EQ(app.activations, 1);
  EXPECT_EQ(clients.count("google"), 1u);
  EXPECT_EQ(view.result, "google:selection");
  // The recorded clipboard is the user's text: on standard output only when asked for.
  EXPECT_EQ(diagnostics(), (std::vector<std::string>{"tmrChangeClip"}));
  EXPECT_EQ(pasteboard.content, "selection");  // the old content is not put back

  setVerboseDiagnostics(true);
  pressShiftTwice();
  setVerboseDiagnostics(false);
  EXPECT_EQ(diagnostics(), (std::vector<std::string>{"tmrChangeClip", "selection"}));
}

TEST_F(CopyFallbackTest, WithTheWatchOnTheNextTickTranslatesEvenIfActivationIsRefused) {
  loadWithShift(true);
  pasteboard.copy(std::nullopt);  // an image: nothing recorded
  keys.onPost = [&] { pasteboard.copy("selection"); };
  pressShiftTwice();
  clock.advance(0.01);
  EXPECT_EQ(app.activations, 1);
  EXPECT_TRUE(clients.calls.empty());  // left to the watch
  clock.advance(clipboardWatchDelay);
  EXPECT_EQ(clients.count("google"), 1u);
  EXPECT_EQ(clients.calls.back().str, "selection");
}

// A copy that brings no new text leaves the press waiting; the poll gives up after a second
// and the next change of the clipboard wakes it, however late.
TEST_F(CopyFallbackTest, SelectionAlreadyOnTheClipboardKeepsThePressWaiting) {
  for (const bool copyTrans : {false, true}) {
    SCOPED_TRACE(copyTrans ? "copy trans on" : "copy trans off");
    vc.reset();
    clients.calls.clear();
    app.activations = 0;
    loadWithShift(copyTrans);
    pasteboard.copy("same");
    clock.advance(3);  // the watch, if on, has taken it; the back-off is over
    const std::size_t before = clients.calls.size();
    keys.onPost = [&] { pasteboard.copy("same"); };  // copied again: a change, same text
    pressShiftTwice();
    keys.onPost = nullptr;
    clock.advance(0.99);
    EXPECT_EQ(clock.repeatingTimers(), 1u);
    clock.advance(0.01);
    EXPECT_EQ(clock.repeatingTimers(), 0u);
    clock.advance(10);
    EXPECT_EQ(clock.activeTimers(), 0u);
    EXPECT_EQ(app.activations, 0);
    EXPECT_EQ(clients.calls.size(), before);

    // The same text copied again wakes the poll for another bounded second, no longer.
    pasteboard.copy("same");
    EXPECT_EQ(clock.repeatingTimers(), 1u);
    clock.advance(0.5);
    pasteboard.copy("same");  // while it runs: it still ends a second after it woke
    clock.advance(0.5);
    EXPECT_EQ(clock.repeatingTimers(), 0u);
    EXPECT_EQ(clock.activeTimers(), 0u);
    EXPECT_EQ(app.activations, 0);

    pasteboard.copy("newer");  // the waiting press takes any new text as the selection
    clock.advance(kChangePoll);
    EXPECT_EQ(clock.repeatingTimers(), 0u);
    EXPECT_EQ(app.activations, 1);
    clock.advance(clipboardWatchDelay);
    ASSERT_EQ(clients.calls.size(), before + 1);
    EXPECT_EQ(clients.calls.back().str, "newer");
    EXPECT_EQ(diagnostics().back(), "tmrChangeClip");

    clock.advance(3);
    pasteboard.copy("answered");  // the press is over: nothing polls for it any more
    EXPECT_EQ(clock.repeatingTimers(), 0u);
  }
}

TEST_F(CopyFallbackTest, PressWhileThePollRunsRecordsAnewWithoutASecondPoll) {
  loadWithShift(false);
  pasteboard.copy("first");
  pressShiftTwice();
  const std::size_t timers = clock.activeTimers();
  pasteboard.copy("second");
  pressShiftTwice();
  EXPECT_EQ(keys.posts, 2);
  EXPECT_EQ(clock.activeTimers(), timers);
  clock.advance(0.05);
  pasteboard.copy("second");  // the text recorded at the second press is no answer
  clock.advance(0.01);
  EXPECT_TRUE(clients.calls.empty());
  pasteboard.copy("selection");
  clock.advance(0.01);
  EXPECT_EQ(view.result, "google:selection");
}

class ConsoleTest : public WindowTest {
 protected:
  void SetUp() override {
    launchedBeforeWith(false);
    load();
  }
  void type(const std::string& text) {
    view.console = text;
    center.post(AppNotification::controlTextDidChange);
  }
};

TEST_F(ConsoleTest, TranslatesOnceHalfASecondAfterTheLastKeystroke) {
  type("w");
  clock.advance(0.2);
  type("wo");
  clock.advance(0.2);
  type("wor");
  clock.advance(0.49);
  EXPECT_TRUE(clients.calls.empty());
  clock.advance(0.01);
  ASSERT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(clients.calls[0].str, "wor");

  // The cache is emptied first, so the same text is asked again.
  clock.advance(3);
  EXPECT_EQ(clients.calls.size(), 1u);  // once only
  type("wor");
  clock.advance(0.5);
  EXPECT_EQ(clients.calls.size(), 2u);

  clock.advance(3);
  type("");  // cleared: nothing to ask, and nothing left to show
  clock.advance(0.5);
  EXPECT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(view.result, "");
}

TEST_F(ConsoleTest, ReturnTranslatesAtOnceUnlessTheGoogleBackOffRuns) {
  view.console = "first";
  vc->consoleEntered();
  EXPECT_EQ(clients.count("google"), 1u);

  view.segment = 1;
  vc->serviceChosen();  // Microsoft: "first" goes there too
  view.console = "second";
  vc->consoleEntered();  // the Google back-off still runs: ignored, whatever the service
  EXPECT_EQ(clients.calls.size(), 2u);
  EXPECT_EQ(view.result, "mcrsf:first");

  type("second");  // typing still translates after the pause
  clock.advance(0.5);
  EXPECT_EQ(clients.count("mcrsf"), 2u);
  EXPECT_EQ(view.result, "mcrsf:second");

  clock.advance(2);
  view.console = "third";
  vc->consoleEntered();  // another text: the stored result of "second" is not served for it
  EXPECT_EQ(clients.count("mcrsf"), 3u);
  EXPECT_EQ(view.result, "mcrsf:third");
  vc->consoleEntered();  // the same text again: from the cache
  EXPECT_EQ(clients.count("mcrsf"), 3u);
}

}  // namespace
}  // namespace verbaloom::test
