// From the window's shown result to the history file, as the settings say: kept or not,
// and forgotten after the chosen number of days, on a clock the test sets.
#include <gtest/gtest.h>

#include <memory>

#include "HistoryFixture.h"
#include "history/HistoryRecorder.h"
#include "settings/HistorySettings.h"
#include "settings/MemoryDefaults.h"

namespace verbaloom {
namespace {
namespace fs = std::filesystem;
using testing_files::TempDir;
using namespace testing_history;

// Milliseconds in a day, the unit of the history's times.
constexpr std::int64_t kDay = 24LL * 3600 * 1000;

// Posted answers are dropped: the recorder needs none.
struct NoLoop final : MainLoop {
  void post(std::function<void()>) override {}
};

TEST(HistoryRecorderTest, TheSettingsReadAsTheWindowOffersThem) {
  // stored keep value, stored days -> keep, days
  struct Case {
    std::optional<Value> keep, days;
    bool kept;
    std::int64_t forgetAfter;
  };
  // A stored value of the wrong type or out of range falls back to keep on and forget never (0): a
  // string or integer for keep, and a negative or string day count, are all ignored.
  const std::vector<Case> cases = {
      {std::nullopt, std::nullopt, true, 0},
      {Value(true), Value(std::int64_t{30}), true, 30},
      {Value(false), Value(std::int64_t{365}), false, 365},
      {Value(std::string("no")), Value(std::int64_t{-5}), true, 0},
      {Value(std::int64_t{0}), Value(std::string("90")), true, 0},
  };
  for (const Case& c : cases) {
    MemoryDefaults store;
    if (c.keep) store.setObject(keepHistoryKey, *c.keep);
    if (c.days) store.setObject(forgetHistoryAfterDaysKey, *c.days);
    EXPECT_EQ(keepHistory(store), c.kept);
    EXPECT_EQ(forgetHistoryAfterDays(store), c.forgetAfter);
  }
  MemoryDefaults store;
  store.setInteger(forgetHistoryAfterDaysKey, 30);
  // With 30 days and now at day 100, what was last shown before day 70 goes; at day 10 the limit
  // would fall before zero, so there is none, and 0 days means never.
  EXPECT_EQ(historyForgetBefore(store, 100 * kDay), 70 * kDay);
  EXPECT_EQ(historyForgetBefore(store, 10 * kDay), std::nullopt);
  store.setInteger(forgetHistoryAfterDaysKey, 0);
  EXPECT_EQ(historyForgetBefore(store, 100 * kDay), std::nullopt);
}

TEST(HistoryRecorderTest, ShownResultsAreKeptWhileChosenAndForgottenPastTheLimit) {
  TempDir dir;
  const fs::path file = dir.path() / "history.sqlite3";
  auto settings = std::make_shared<MemoryDefaults>();
  // Makes these settings the defaults the recorder reads; the last line installs fresh ones so
  // later tests don't see this test's changes.
  setStandardDefaults(settings);
  std::int64_t now = 1000 * kDay;
  NoLoop loop;
  {
    HistoryWriter writer(file, loop);
    // The recorder reads the time through this lambda, so moving now moves its clock.
    HistoryRecorder recorder(writer, [&now] { return now; });
    recorder.resultShown({"Brot", "bread", Service::yandex, "de", "en", TextSource::hotkey});
    now += 10 * kDay;
    settings->setBool(keepHistoryKey, false);
    // Shown while keeping is off, so this result must never reach the file.
    recorder.resultShown({"private", "privat", Service::google, "en", "de", TextSource::typed});
    settings->setBool(keepHistoryKey, true);
    recorder.resultShown({"Käse", "cheese", Service::google, "de", "en", TextSource::copied});
    now += 25 * kDay;
    settings->setInteger(forgetHistoryAfterDaysKey, 30);
    recorder.forgetExpired();  // "Brot" was shown 35 days ago
  }
  std::ostringstream warnings;
  // Opened only after the writer and recorder have been destroyed.
  HistoryStore store(file, warnings);
  const auto all = store.entries();
  ASSERT_EQ(all.size(), 1u);
  // Only this entry remains: it was shown at day 1010, 25 days before the check and inside the
  // 30-day limit.
  EXPECT_EQ(all[0], (HistoryEntry{all[0].id, 1010 * kDay, 1, "Käse", "cheese", "Google", "de", "en",
                                  "copied"}));
  setStandardDefaults(std::make_shared<MemoryDefaults>());
}

}  // namespace
}  // namespace verbaloom
