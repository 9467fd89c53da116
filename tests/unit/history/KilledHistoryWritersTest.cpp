// Processes killed while they write the history: the file stays sound and keeps every
// committed entry.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "HistoryFixture.h"

namespace verbaloom {
namespace {
namespace fs = std::filesystem;
using testing_files::TempDir;
using namespace testing_history;

// Keeps, repeats, removes and forgets until it is killed; a long result widens the part of
// each write a kill can land in.
pid_t startWriter(const fs::path& file, int round) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  std::ostringstream warnings;
  HistoryStore store(file, warnings);
  const std::string result(8000, 'r');
  for (std::int64_t i = 0;; ++i) {
    const std::int64_t time = round * 1000000LL + i;
    store.keep(entry("text " + std::to_string(i % 300), result, time));
    if (i % 7 == 0) store.forgetBefore(time - 5000);
    if (i % 11 == 0) {
      const auto page = store.search({"text", std::nullopt, 2});
      if (!page.empty()) store.remove({page.back().id});
    }
  }
}

TEST(KilledHistoryWritersTest, AKillAtAnyMomentLeavesASoundFileWithEveryCommittedEntry) {
  TempDir dir;
  const fs::path file = dir.path() / "history.sqlite3";
  {
    // A kill may land before the first writer has made the file.
    std::ostringstream ignored;
    HistoryStore(file, ignored).keep(entry("text first", "erste", 0));
  }
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<useconds_t> moment(0, 30000);
  for (int round = 0; round < 30; ++round) {
    const pid_t writer = startWriter(file, round);
    ::usleep(moment(random));  // where the kill lands, not a wait for anything
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_EQ(integrityCheck(file), "ok") << "round " << round;
    std::ostringstream warnings;
    HistoryStore store(file, warnings);
    ASSERT_TRUE(store.isOn()) << store.offReason();
    ASSERT_EQ(warnings.str(), "") << "round " << round;
    // The word index agrees with the entries it indexes.
    ASSERT_EQ(store.search({"text", std::nullopt, 100000}).size(), store.entries().size());
  }
}

}  // namespace
}  // namespace verbaloom
