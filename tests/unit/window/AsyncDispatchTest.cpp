// The dispatch with requests that take their time: the runner holds each request until the
// test answers it, in any order.
#include "WindowFixture.h"

namespace verbaloom::test {
namespace {

class AsyncDispatchTest : public WindowTest {
 protected:
  void SetUp() override {
    launchedBeforeWith(false);
    load();
    runner.immediate = false;
  }
  // Picks a service; what that sends for the current text is answered at once unless
  // `held`.
  void choose(int segment, bool held = false) {
    runner.immediate = !held;
    view.segment = segment;
    vc->serviceChosen();
    runner.immediate = false;
  }
  // Answers the pending request at `index` as the service would.
  void answer(std::size_t index) { runner.finish(index); }
  void fail(std::size_t index, TransResult result) { runner.finish(index, std::move(result)); }
  static TransResult said(Outcome kind, std::string text) {
    TransResult r = TransResult::failure(kind);
    r.text = std::move(text);
    return r;
  }
  static TransResult limited(std::optional<long> retryAfter = std::nullopt) {
    TransResult r = TransResult::failure(Outcome::rateLimited, 429);
    r.retryAfter = retryAfter;
    return r;
  }
};

TEST_F(AsyncDispatchTest, OnlyTheAnswerToTheLatestQuestionIsShown) {
  typeAndPause("one");  // Google
  choose(1, true);      // Microsoft, same text
  ASSERT_EQ(runner.pending.size(), 2u);
  answer(1);  // Microsoft first
  EXPECT_EQ(view.result, "mcrsf:one");
  answer(0);  // Google's answer arrives while Microsoft is chosen: kept, not shown
  EXPECT_EQ(view.result, "mcrsf:one");
  choose(0);
  EXPECT_EQ(view.result, "google:one");
  EXPECT_EQ(clients.calls.size(), 2u);

  // An answer for a text the window has left is neither shown nor kept.
  choose(1);
  typeAndPause("two");
  clock.advance(3);
  ASSERT_EQ(runner.pending.size(), 1u);
  choose(2, true);  // Yandex for "two"
  typeAndPause("three");
  for (std::size_t i = 0; i < 2; ++i) answer(0);  // Microsoft "two", Yandex "two"
  EXPECT_EQ(view.result, "Translating\u2026");
  choose(1, true);  // Microsoft for "three": asked, its answer for "two" not served
  EXPECT_EQ(runner.pending.size(), 2u);
  EXPECT_EQ(view.result, "Translating\u2026");
  choose(2, true);  // Yandex for "three" is on its way: not asked twice
  EXPECT_EQ(runner.pending.size(), 2u);
  answer(0);
  EXPECT_EQ(view.result, "yandex_dic:three");
}

TEST_F(AsyncDispatchTest, AnswerForAnotherLanguagePairIsNotShownOrServed) {
  choose(1);
  typeAndPause("word");
  store->setString(rightLanguageCodeKey, "fr");
  vc->languagesChanged();  // asks again, in French
  ASSERT_EQ(runner.pending.size(), 2u);
  EXPECT_EQ(clients.calls.back().rght, "fr");
  answer(0);  // the German answer
  EXPECT_NE(view.result, "mcrsf:word");
  answer(0);
  EXPECT_EQ(view.result, "mcrsf:word");

  // Either pair again for the same text: its answer is served from the cache.
  for (const char* target : {"de", "fr"}) {
    SCOPED_TRACE(target);
    store->setString(rightLanguageCodeKey, target);
    view.result.clear();
    vc->consoleEntered();
    EXPECT_TRUE(runner.pending.empty());
    EXPECT_EQ(view.result, "mcrsf:word");
  }
}

TEST_F(AsyncDispatchTest, OneRequestPerQuestionAndFourAtMost) {
  choose(1);
  const std::size_t before = runner.started;
  typeAndPause("same");
  vc->consoleEntered();
  vc->serviceChosen();
  EXPECT_EQ(runner.started, before + 1);  // asked three times, sent once

  const char* texts[] = {"a", "b", "c", "d", "e", "f"};
  for (const char* t : texts) {
    view.console = t;
    vc->consoleEntered();
  }
  EXPECT_EQ(runner.pending.size(), 4u);
  // As requests end, the latest question goes out; "d" and "e", left behind, do not.
  answer(0);
  ASSERT_EQ(runner.pending.size(), 4u);
  EXPECT_EQ(clients.calls.back().str, "f");
  while (!runner.pending.empty()) answer(0);
  EXPECT_EQ(view.result, "mcrsf:f");
  EXPECT_EQ(runner.started, before + 5);
}

TEST_F(AsyncDispatchTest, BusyAfter150msAndTheWindowKeepsAnswering) {
  choose(1);
  typeAndPause("slow");
  view.result = "previous";
  clock.advance(0.14);
  EXPECT_EQ(view.result, "previous");
  clock.advance(0.02);
  EXPECT_EQ(view.result, "Translating\u2026");
  EXPECT_EQ(view.style, FakeTranslatorView::Style::busy);
  vc->copyResult();  // the placeholder is never copied
  EXPECT_EQ(pasteboard.writes, 0);
  answer(0);
  EXPECT_EQ(view.style, FakeTranslatorView::Style::result);
  vc->copyResult();
  EXPECT_EQ(pasteboard.content, "mcrsf:slow");

  // A quick answer never shows the placeholder.
  typeAndPause("quick");
  vc->copyResult();  // the shown result is of "slow": not copied for "quick"
  EXPECT_EQ(pasteboard.writes, 1);
  clock.advance(0.1);
  answer(0);
  clock.advance(1);
  EXPECT_EQ(view.result, "mcrsf:quick");
}

TEST_F(AsyncDispatchTest, FailuresAreToldNeverCachedOrCopiedAndTryAgainOnlyWhereItCanMend) {
  struct Case {
    TransResult result;
    int segment;
    std::string message;
    bool retry;  // "Try again" offered
  };
  const std::vector<Case> cases = {
      {TransResult::failure(Outcome::noConnection), 0,
       "Cannot reach Google. Check the network connection.", true},
      {TransResult::failure(Outcome::timeout), 1, "Microsoft did not answer within 60 s.", true},
      {TransResult::failure(Outcome::httpError, 503), 1,
       "Microsoft answered with an error (HTTP 503).", true},
      {TransResult::failure(Outcome::unreadable), 2, "Yandex sent a reply that could not be read.",
       true},
      // A pair not installed is a message, kept out of the cache so that installing the
      // pair and asking again works at once; until then asking again cannot help.
      {said(Outcome::unavailable,
            "No offline translation from English to German is installed. Installed: English "
            "\u2192 Spanish, Spanish \u2192 English."),
       4,
       "No offline translation from English to German is installed. Installed: English "
       "\u2192 Spanish, Spanish \u2192 English.",
       false},
      {said(Outcome::engineError, "The offline translator did not answer in time."), 4,
       "Offline translation failed: the offline translator did not answer in time. Try again, "
       "or choose an online service.",
       true},
      {said(Outcome::tooLong, "The text is too long to translate offline (at most 64 KiB)."), 4,
       "The text is too long to translate offline (at most 64 KiB).", false},
      {TransResult::failure(Outcome::tooLong), 0,
       "The text is too long for Google: its request address is longer than the HTTP library "
       "sends. Translate a shorter part.",
       false},
      {TransResult::failure(Outcome::tooLong, 414), 0,
       "The text is too long for Google: the service refuses a request address this long (HTTP "
       "414). Translate a shorter part.",
       false},
      {TransResult::failure(Outcome::tooLong, 413), 3,
       "The text is too long for PROMT: the service refuses a request this large (HTTP 413). "
       "Translate a shorter part.",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    choose(c.segment);
    clock.advance(3);  // past the Google back-off
    typeAndPause("text " + c.message);
    ASSERT_EQ(runner.pending.size(), 1u);
    fail(0, c.result);
    EXPECT_EQ(view.result, c.message);
    EXPECT_EQ(view.style, FakeTranslatorView::Style::failure);
    EXPECT_FALSE(view.googlePageOffered);
    EXPECT_EQ(view.retryOffered, c.retry);
    vc->copyResult();
    EXPECT_EQ(pasteboard.writes, 0);

    clock.advance(3);
    vc->retry();  // "Try again": asked again, as nothing was kept
    ASSERT_EQ(runner.pending.size(), c.retry ? 1u : 0u);
    if (!c.retry) vc->consoleEntered();  // Return still asks again
    ASSERT_EQ(runner.pending.size(), 1u);
    answer(0);
    EXPECT_EQ(view.style, FakeTranslatorView::Style::result);
  }
  // Return in the console field also asks again, even inside the Google back-off.
  choose(0);
  clock.advance(3);
  typeAndPause("again");
  fail(0, TransResult::failure(Outcome::noConnection));
  ASSERT_EQ(clock.activeTimers(), 1u);  // the Google back-off
  vc->consoleEntered();
  clock.advance(2);
  ASSERT_EQ(runner.pending.size(), 1u);
  answer(0);
  EXPECT_EQ(view.result, "google:again");
}

TEST_F(AsyncDispatchTest, EmptySuccessfulAnswerStaysAnEmptyResult) {
  clients.result = [](const ClientRecorder::Call&) { return TransResult::success(""); };
  choose(3);
  typeAndPause("x");
  answer(0);
  EXPECT_EQ(view.result, "");
  EXPECT_EQ(view.style, FakeTranslatorView::Style::result);
  choose(3);  // kept like any answer: not asked again
  EXPECT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(view.result, "");
}

TEST_F(AsyncDispatchTest, RateLimitCoolsTheServiceDownDoublingAndResetsOnSuccess) {
  typeAndPause("w");
  fail(0, limited());
  EXPECT_EQ(view.result, "Google is limiting requests from this computer. Trying again in 60 s.");
  EXPECT_TRUE(view.googlePageOffered);

  // Meanwhile nothing goes to Google, other services still answer.
  clock.advance(30);
  vc->retry();
  EXPECT_TRUE(runner.pending.empty());
  EXPECT_EQ(view.result, "Google is limiting requests from this computer. Trying again in 30 s.");
  choose(1);
  EXPECT_EQ(view.result, "mcrsf:w");
  choose(0);
  EXPECT_TRUE(runner.pending.empty());

  // At its end it tries again by itself; a second refusal waits twice as long.
  clock.advance(30);
  ASSERT_EQ(runner.pending.size(), 1u);
  fail(0, limited());
  EXPECT_EQ(view.result, "Google is limiting requests from this computer. Trying again in 2 min.");
  clock.advance(120);
  ASSERT_EQ(runner.pending.size(), 1u);
  answer(0);  // success resets the wait
  EXPECT_EQ(view.result, "google:w");
  typeAndPause("v");
  clock.advance(3);
  fail(0, limited());
  EXPECT_EQ(view.result, "Google is limiting requests from this computer. Trying again in 60 s.");
}

TEST_F(AsyncDispatchTest, RetryAfterIsHonouredAndTheLongestWaitIsAnHour) {
  const std::vector<std::pair<long, std::string>> cases = {
      {5, "5 s"}, {600, "10 min"}, {86400, "1 h"}};
  for (const auto& [seconds, said] : cases) {
    SCOPED_TRACE(said);
    clock.advance(3601);
    choose(1);
    typeAndPause("t" + said);
    fail(0, limited(seconds));
    EXPECT_EQ(view.result,
              "Microsoft is limiting requests from this computer. Trying again in " + said + ".");
    EXPECT_FALSE(view.googlePageOffered);  // the Google page helps with Google only
    clock.advance(static_cast<double>(std::min(seconds, 3600L)) - 0.5);
    EXPECT_TRUE(runner.pending.empty());
    clock.advance(0.5);
    ASSERT_EQ(runner.pending.size(), 1u);
    answer(0);
  }
}

TEST_F(AsyncDispatchTest, SlowGoogleStillAtMostOneRequestPerTwoSeconds) {
  typeAndPause("one");
  clock.advance(0.5);
  typeAndPause("two");  // held: the first is still on its way and the back-off runs
  typeAndPause("three");
  EXPECT_EQ(runner.pending.size(), 1u);
  clock.advance(1);  // the back-off ends; the latest held text goes out
  ASSERT_EQ(runner.pending.size(), 2u);
  EXPECT_EQ(clients.calls.back().str, "three");
  answer(1);
  EXPECT_EQ(view.result, "google:three");
  answer(0);  // the slow first answer is too late to be shown
  EXPECT_EQ(view.result, "google:three");
  EXPECT_EQ(clients.count("google"), 2u);
}

TEST_F(AsyncDispatchTest, InputWaitsForTheVersionCheckAndTheLatestGoesOutAfter) {
  vc->setCheckingForUpdates(true);
  EXPECT_EQ(view.result, "Checking for updates\u2026");
  EXPECT_EQ(view.style, FakeTranslatorView::Style::busy);
  typeAndPause("first");
  typeAndPause("second");
  clock.advance(1);
  EXPECT_TRUE(runner.pending.empty());
  EXPECT_EQ(view.result, "Checking for updates\u2026");
  vc->setCheckingForUpdates(false);
  ASSERT_EQ(runner.pending.size(), 1u);
  answer(0);
  EXPECT_EQ(view.result, "google:second");

  // A check during which nothing was asked leaves an empty result view.
  vc->setCheckingForUpdates(true);
  vc->setCheckingForUpdates(false);
  EXPECT_EQ(view.result, "");
  EXPECT_EQ(view.style, FakeTranslatorView::Style::result);
  EXPECT_TRUE(runner.pending.empty());
}

}  // namespace
}  // namespace verbaloom::test
