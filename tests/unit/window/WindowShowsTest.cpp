// What the translator window shows of its own work: the text it translates whatever
// brought it, the service it remembers, that Copy copied, and a wait the user gave up.
#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

TEST_F(WindowTest, TheConsoleShowsTheTextWhateverBroughtIt) {
  launchedBeforeWith(false);
  store->setString(hotkeyKey, shiftTitle);
  load();
  vc->viewDidAppear();

  vc->handOff("handed");
  EXPECT_EQ(view.console, "handed");
  EXPECT_EQ(view.result, "google:handed");

  clock.advance(3);  // the Google back-off
  selection.selected = "selected";
  EXPECT_EQ(transitionsToFire(kKeyShiftL, 4), 4);
  clock.advance(1);
  EXPECT_EQ(view.console, "selected");
  EXPECT_EQ(view.result, "google:selected");

  store->setBool(watchClipboardKey, true);
  clock.advance(3);  // the Google back-off
  pasteboard.copy("copied");
  clock.advance(clipboardWatchDelay);
  EXPECT_EQ(view.console, "copied");
  EXPECT_EQ(view.result, "google:copied");

  // Typing that waits for its pause is newer than any of it and stays.
  view.console = "typ";
  center.post(AppNotification::controlTextDidChange);
  vc->handOff("late");
  EXPECT_EQ(view.console, "typ");
  clock.advance(kTypingPause);
  EXPECT_EQ(view.console, "typ");
}

TEST_F(WindowTest, TheChosenServiceIsRememberedAcrossLaunches) {
  launchedBeforeWith(false);
  load();
  EXPECT_EQ(view.segment, 0);  // Google when nothing is stored
  view.segment = 2;
  vc->serviceChosen();
  EXPECT_EQ(store->stringForKey(serviceKey), "Yandex");

  for (const auto& [stored, segment] : std::vector<std::pair<std::string, int>>{
           {"Yandex", 2}, {"Offline", 4}, {"Microsoft", 1}, {"yandex", 0}, {"", 0}}) {
    SCOPED_TRACE(stored);
    vc.reset();
    view = FakeTranslatorView{};
    store->setString(serviceKey, stored);
    load();
    vc->viewDidAppear();
    EXPECT_EQ(view.segment, segment);
    typeAndPause("word" + std::to_string(segment));
    clock.advance(3);
    ASSERT_FALSE(clients.calls.empty());
    const std::string expected[] = {"google", "mcrsf", "yandex", "promt", "offline"};
    EXPECT_EQ(clients.calls.back().client.substr(0, expected[segment].size()), expected[segment]);
    EXPECT_EQ(store->stringForKey(serviceKey), stored);  // reading it changes nothing
  }
}

TEST_F(WindowTest, CopySaysCopiedForASecond) {
  launchedBeforeWith(false);
  load();
  vc->copyResult();  // nothing to copy: nothing said
  EXPECT_FALSE(view.copied);
  typeAndPause("word");
  vc->copyResult();
  EXPECT_EQ(pasteboard.content, "google:word");
  EXPECT_TRUE(view.copied);
  clock.advance(0.6);
  vc->copyResult();  // a second copy shows it a full second again
  clock.advance(0.6);
  EXPECT_TRUE(view.copied);
  clock.advance(0.5);
  EXPECT_FALSE(view.copied);
}

TEST_F(WindowTest, AWaitForAReplyCanBeGivenUp) {
  launchedBeforeWith(false);
  load();
  runner.immediate = false;
  EXPECT_FALSE(vc->cancel());  // nothing awaited
  typeAndPause("slow");
  EXPECT_FALSE(vc->cancel());  // not shown as waiting yet: nothing to give up
  clock.advance(1);
  ASSERT_EQ(view.style, FakeTranslatorView::Style::busy);
  EXPECT_TRUE(view.cancellable);

  EXPECT_TRUE(vc->cancel());
  EXPECT_EQ(view.style, FakeTranslatorView::Style::result);
  EXPECT_EQ(view.result, "");
  EXPECT_EQ(view.console, "slow");
  EXPECT_FALSE(vc->cancel());

  // The late answer is not shown, and Copy finds nothing to copy; asked again, it is
  // served without a second request.
  runner.finish(0);
  EXPECT_EQ(view.result, "");
  vc->copyResult();
  EXPECT_FALSE(view.copied);
  clock.advance(3);
  vc->consoleEntered();
  EXPECT_EQ(view.result, "google:slow");
  EXPECT_EQ(clients.calls.size(), 1u);

  // The start-up check's wait is not the user's to give up.
  vc->setCheckingForUpdates(true);
  EXPECT_FALSE(view.cancellable);
  EXPECT_FALSE(vc->cancel());
}

}  // namespace
}  // namespace verbaloom::test
