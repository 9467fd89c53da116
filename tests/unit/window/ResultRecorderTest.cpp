// What the window tells its result recorder (the history), and a translation reopened from
// it: shown at once with no request.
#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

struct Recorded : ResultRecorder {
  void resultShown(const ShownTranslation& shown) override { seen.push_back(shown); }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& s : seen)
      out.push_back(s.text + " -> " + s.result + " (" + std::string(textSourceName(s.way)) + ")");
    return out;
  }
  std::vector<ShownTranslation> seen;
};

class ResultRecorderTest : public WindowTest {
 protected:
  void loadWith(bool copyTrans) {
    launchedBeforeWith(copyTrans);
    store->setString(hotkeyKey, shiftTitle);
    store->setBool(copyShortcutFallbackKey, true);
    load().setResultRecorder(&recorded);
  }
  void pressShiftTwice() {
    for (int i = 0; i < 4; ++i) monitor.transition(kKeyShiftL);
  }
  Recorded recorded;
};

TEST_F(ResultRecorderTest, EachWayInIsToldWithTheResultShown) {
  for (const bool copyTrans : {false, true}) {
    SCOPED_TRACE(copyTrans ? "copy trans on" : "copy trans off");
    vc.reset();
    recorded.seen.clear();
    loadWith(copyTrans);
    typeAndPause("typed");
    clock.advance(3);
    selection.selected = "selected";
    pressShiftTwice();
    clock.advance(3);
    vc->handOff("handed");
    clock.advance(3);
    // The copy shortcut, when the hotkey finds no selection.
    selection.selected.reset();
    keys.onPost = [this] { pasteboard.copy("shortcut"); };
    pressShiftTwice();
    clock.advance(3);
    pasteboard.copy("copied");
    clock.advance(3);

    std::vector<std::string> expected = {
        "typed -> google:typed (typed)", "selected -> google:selected (hotkey)",
        "handed -> google:handed (hand-off)", "shortcut -> google:shortcut (hotkey)"};
    if (copyTrans) expected.push_back("copied -> google:copied (copied)");
    EXPECT_EQ(recorded.texts(), expected);
    ASSERT_FALSE(recorded.seen.empty());
    EXPECT_EQ(recorded.seen[0].service, Service::google);
    EXPECT_EQ(recorded.seen[0].source, "en");
    EXPECT_EQ(recorded.seen[0].target, "de");
  }
}

TEST_F(ResultRecorderTest, FailuresPlaceholdersEmptyResultsAndStandInsAreNotTold) {
  loadWith(false);
  runner.immediate = false;
  typeAndPause("slow");
  clock.advance(1);
  ASSERT_EQ(view.style, FakeTranslatorView::Style::busy);
  runner.finish(0, TransResult::failure(Outcome::noConnection));
  clock.advance(3);
  runner.immediate = true;
  clients.answer = [](const ClientRecorder::Call&) { return std::string(); };
  typeAndPause("empty");
  clients.answer = nullptr;
  typeAndPause("");
  // Over the length limit Yandex is asked for a stand-in text, never shown as this text's.
  view.segment = 2;
  vc->serviceChosen();
  typeAndPause(std::string(1001, 'a'));
  EXPECT_EQ(recorded.texts(), std::vector<std::string>{});
  // A cached answer shown again is shown again: told again.
  typeAndPause("word");
  clock.advance(3);  // past the Google back-off
  view.segment = 0;
  vc->serviceChosen();
  view.segment = 2;
  vc->serviceChosen();
  EXPECT_EQ(recorded.texts(), (std::vector<std::string>{"word -> yandex_dic:word (typed)",
                                                        "word -> google:word (typed)",
                                                        "word -> yandex_dic:word (typed)"}));
}

TEST_F(ResultRecorderTest, AStoredTranslationIsShownAtOnceAndServedFromTheCache) {
  loadWith(false);
  typeAndPause("now");
  const std::size_t calls = clients.calls.size();
  recorded.seen.clear();
  vc->showStored({"Grüße", "Greetings", Service::microsoft, "en", "de", TextSource::copied});
  EXPECT_EQ(view.result, "Greetings");
  EXPECT_EQ(view.title, "Microsoft");
  EXPECT_EQ(view.segment, 1);
  EXPECT_EQ(view.console, "Grüße");
  EXPECT_EQ(store->stringForKey(serviceKey), "Microsoft");
  EXPECT_EQ(clients.calls.size(), calls);
  EXPECT_EQ(recorded.texts(), std::vector<std::string>{});  // looked up, not translated anew
  // The switch, Return and the copy control all agree with what is shown.
  vc->serviceChosen();
  clock.advance(3);
  vc->consoleEntered();
  EXPECT_EQ(clients.calls.size(), calls);
  EXPECT_EQ(view.result, "Greetings");
  vc->copyResult();
  EXPECT_EQ(pasteboard.content, "Greetings");
  // Another service asks as usual, for the stored text.
  view.segment = 0;
  vc->serviceChosen();
  EXPECT_EQ(clients.calls.back().str, "Gr%C3%BC%C3%9Fe");
  EXPECT_EQ(view.title, "Google");
}

}  // namespace
}  // namespace verbaloom::test
