// Writers of the settings file that die at any moment, and start-ups that sweep while
// another writer is alive.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

#include "SettingsFiles.h"
#include "settings/DefaultsFile.h"
#include "settings/FileDefaults.h"

namespace verbaloom {
namespace {
namespace fs = std::filesystem;
using testing_files::readFile;
using testing_files::TempDir;

// A long value widens the part of each write a kill can land in.
const std::string kText(256 * 1024, 'w');

// Forks a process that rewrites the file until it is killed; its standard error goes to
// `errors` (when given).
pid_t startWriter(const fs::path& file, const fs::path& errors = {}) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (!errors.empty() && !std::freopen(errors.c_str(), "w", stderr)) ::_exit(2);
  FileDefaults store(file);
  for (std::int64_t i = 1;; ++i) {
    store.setString("text", kText);
    store.setInteger("count", i);
  }
}

void kill(pid_t pid) {
  ::kill(pid, SIGKILL);
  int status = 0;
  ::waitpid(pid, &status, 0);
}

std::vector<std::string> temporaries(const TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& name : dir.entries())
    if (name.rfind("defaults.json.tmp-", 0) == 0) names.push_back(name);
  return names;
}

// Each file read is one writer's whole result: the old value or the new, never a mix.
void expectWhole(const fs::path& file) {
  const auto values = parseDefaults(readFile(file));
  ASSERT_TRUE(values) << readFile(file).substr(0, 200);
  ASSERT_EQ(values->at("text"), Value(kText));
  ASSERT_TRUE(std::holds_alternative<std::int64_t>(values->at("count")));
}

TEST(KilledWritersTest, WritersKilledAtRandomMomentsLeaveAWholeFileAndTheSweepTheirLeftovers) {
  TempDir dir;
  const fs::path file = dir.path() / "defaults.json";
  {
    FileDefaults first(file);
    first.setString("text", kText);
    first.setInteger("count", 0);
  }
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<useconds_t> moment(0, 20000);
  std::size_t leftovers = 0;
  for (int round = 0; round < 40; ++round) {
    const pid_t writer = startWriter(file);
    ::usleep(moment(random));  // where the kill lands, not a wait for anything
    kill(writer);
    expectWhole(file);
    leftovers = std::max(leftovers, temporaries(dir).size());
  }
  RecordProperty("most temporaries seen at once", static_cast<int>(leftovers));
  FileDefaults next(file);
  EXPECT_EQ(temporaries(dir), std::vector<std::string>{});
  EXPECT_EQ(next.stringForKey("text"), kText);
}

TEST(KilledWritersTest, AStartUpNeverSweepsALiveWritersTemporary) {
  TempDir dir;
  const fs::path file = dir.path() / "defaults.json";
  const fs::path errors = dir.path() / "writer-errors";
  {
    FileDefaults first(file);
    first.setString("text", kText);
    first.setInteger("count", 0);
  }
  const pid_t writer = startWriter(file, errors);
  for (int start = 0; start < 100; ++start) {
    FileDefaults store(file);
    expectWhole(file);
  }
  kill(writer);
  // A swept temporary would have made one of the writer's renames fail, and it says so.
  EXPECT_EQ(readFile(errors), "");
}

}  // namespace
}  // namespace verbaloom
