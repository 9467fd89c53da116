// The hotkey's way to the text: the current selection, asked for once and waited for at
// most half a second; the clipboard is left as it was.
#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

class SelectionTest : public WindowTest {
 protected:
  void loadWithShift(bool copyTrans, bool copyFallback = false) {
    launchedBeforeWith(copyTrans);
    store->setString(hotkeyKey, shiftTitle);
    store->setBool(copyShortcutFallbackKey, copyFallback);
    load();
  }
  void pressShiftTwice() {
    for (int i = 0; i < 4; ++i) monitor.transition(kKeyShiftL);
  }
};

TEST_F(SelectionTest, SelectionIsTranslatedAndTheClipboardLeftAlone) {
  for (const bool copyTrans : {false, true}) {
    SCOPED_TRACE(copyTrans ? "copy trans on" : "copy trans off");
    vc.reset();
    clients.calls.clear();
    app.activations = 0;
    pasteboard.content = "on the clipboard";
    loadWithShift(copyTrans);
    clock.advance(3);  // the watch, if on, has taken the clipboard; the back-off is over
    const std::size_t before = clients.calls.size();

    selection.selected = "selected word";
    pressShiftTwice();
    ASSERT_EQ(clients.calls.size(), before + 1);
    EXPECT_EQ(clients.calls.back().str, "selected%20word");
    EXPECT_EQ(view.result, "google:selected%20word");
    EXPECT_EQ(app.activations, 1);
    EXPECT_EQ(keys.posts, 0);
    // No poll for a copy, no wait for the owner: the Google back-off and the double-press
    // window are all that is left.
    EXPECT_EQ(clock.repeatingTimers(), 0u);
    EXPECT_EQ(clock.activeTimers(), 2u);
    EXPECT_EQ(pasteboard.content, "on the clipboard");
    EXPECT_EQ(pasteboard.writes, 0);

    // The watch does not bring back the clipboard's older text over the selection's
    // translation; a new copy is translated as usual.
    clock.advance(3);
    EXPECT_EQ(clients.calls.size(), before + 1);
    pasteboard.copy("copied later");
    clock.advance(clipboardWatchDelay);
    EXPECT_EQ(clients.calls.size(), before + (copyTrans ? 2 : 1));
  }
}

TEST_F(SelectionTest, ACallForTheSelectionTranslatesItAndSaysWhetherOneWasThere) {
  loadWithShift(false);
  clock.advance(3);
  std::vector<bool> answers;
  const auto ask = [&] { vc->translateSelection([&](bool found) { answers.push_back(found); }); };

  selection.selected = "selected word";
  ask();
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(view.result, "google:selected%20word");
  EXPECT_EQ(app.activations, 1);

  selection.selected.reset();  // no program offers a selection
  ask();
  selection.selected = "";
  ask();
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false}));

  // An owner that never answers: told no after the bounded wait; a newer call takes the
  // place of one still waiting, which is told no at once.
  selection.holdReplies = true;
  ask();
  ask();
  EXPECT_EQ(answers.size(), 4u);
  clock.advance(1);
  EXPECT_EQ(answers, (std::vector<bool>{true, false, false, false, false}));
  selection.answer("late");  // dropped, not answered twice
  EXPECT_EQ(answers.size(), 5u);
  EXPECT_EQ(clients.calls.size(), 1u);
}

TEST_F(SelectionTest, TheSameSelectionAgainIsTranslatedAgainFromAnEmptyCache) {
  loadWithShift(false);
  selection.selected = "word";
  pressShiftTwice();
  clock.advance(3);
  pressShiftTwice();
  EXPECT_EQ(clients.count("google"), 2u);
  view.segment = 0;
  vc->serviceChosen();  // the second answer is kept: not asked a third time
  EXPECT_EQ(clients.count("google"), 2u);
}

TEST_F(SelectionTest, AnOwnerSlowerThanHalfASecondIsGivenUp) {
  loadWithShift(false, true);
  selection.holdReplies = true;
  pressShiftTwice();
  clock.advance(0.49);
  selection.answer("in time");
  EXPECT_EQ(view.result, "google:in%20time");

  clock.advance(3);
  pressShiftTwice();
  clock.advance(0.5);
  selection.answer("too late");
  clock.advance(3);
  pressShiftTwice();
  clock.advance(0.5);
  selection.answer(std::nullopt);  // not even the fallback: the owner did not say "none" in time
  clock.advance(1);
  EXPECT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(keys.posts, 0);
  EXPECT_EQ(clock.repeatingTimers(), 0u);  // no poll for a copy
  EXPECT_EQ(app.activations, 1);
}

TEST_F(SelectionTest, ANewerPressTakesOverFromAnUnansweredOne) {
  loadWithShift(false);
  selection.holdReplies = true;
  pressShiftTwice();
  clock.advance(0.3);
  pressShiftTwice();
  selection.answer("first");
  EXPECT_TRUE(clients.calls.empty());
  clock.advance(0.3);  // half a second after the first press, not after the second
  selection.answer("second");
  EXPECT_EQ(view.result, "google:second");
}

TEST_F(SelectionTest, NothingSelectedSendsNothingUnlessTheCopyFallbackIsChosen) {
  struct Case {
    const char* name;
    std::optional<std::string> selected;
    bool fallback;
    int copies;
  };
  const std::vector<Case> cases = {
      {"no selection", std::nullopt, false, 0},
      {"empty selection", "", false, 0},
      {"no selection, fallback chosen", std::nullopt, true, 1},
      {"empty selection, fallback chosen", "", true, 1},
      {"a selection, fallback chosen", "text", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vc.reset();
    keys.posts = 0;
    loadWithShift(false, c.fallback);
    selection.selected = c.selected;
    pressShiftTwice();
    EXPECT_EQ(keys.posts, c.copies);
    EXPECT_EQ(clock.repeatingTimers(), static_cast<std::size_t>(c.copies));  // the copy's poll
  }
}

TEST_F(SelectionTest, AReplyAfterTheWindowIsGoneIsDropped) {
  loadWithShift(false);
  selection.holdReplies = true;
  pressShiftTwice();
  vc.reset();
  selection.answer("late");
  EXPECT_TRUE(clients.calls.empty());
}

}  // namespace
}  // namespace verbaloom::test
