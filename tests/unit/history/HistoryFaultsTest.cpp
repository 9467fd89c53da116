// The history file as the store may find it: from an earlier version, from a later one,
// damaged or not a database at all, in a folder it cannot write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>

#include "HistoryFixture.h"
#include "history/HistorySchema.h"

namespace verbaloom {
namespace {
namespace fs = std::filesystem;
using testing_files::readFile;
using testing_files::TempDir;
using namespace testing_history;

// The first version of the file, as the first release wrote it.
const std::string kVersion1 = R"(
CREATE TABLE translations (
  id INTEGER PRIMARY KEY, text TEXT NOT NULL, result TEXT NOT NULL, service TEXT NOT NULL,
  source TEXT NOT NULL, target TEXT NOT NULL, way TEXT NOT NULL, first_time INTEGER NOT NULL,
  last_time INTEGER NOT NULL, count INTEGER NOT NULL DEFAULT 1,
  UNIQUE (text, service, source, target));
CREATE INDEX translations_by_time ON translations (last_time, id);
INSERT INTO translations VALUES
  (1, 'Grüße', 'Greetings', 'Google', 'de', 'en', 'copied', 10, 20, 3),
  (2, 'Brot', 'bread', 'Yandex', 'de', 'en', 'typed', 30, 30, 1);
PRAGMA user_version = 1;
)";

// Names of entries directly in the folder that contain .damaged-, the marker a moved-aside file's
// name carries.
std::vector<std::string> asideFiles(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".damaged-") != std::string::npos)
      names.push_back(e.path().filename());
  return names;
}

std::size_t lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// The version 1 script is run through raw SQLite before the store opens, so the store has to
// migrate it; the searches show that the old rows reach the search index.
TEST(HistoryFaultsTest, AFileOfTheFirstVersionIsBroughtUpToDateWithItsEntriesSearchable) {
  TempDir dir;
  const fs::path file = dir.path() / "history.sqlite3";
  executeRaw(file, kVersion1);
  std::ostringstream warnings;
  HistoryStore store(file, warnings);
  ASSERT_TRUE(store.isOn()) << store.offReason();
  EXPECT_EQ(texts(store.search({"grü"})), std::vector<std::string>{"Grüße"});
  EXPECT_EQ(texts(store.search({"bread"})), std::vector<std::string>{"Brot"});
  const auto all = store.entries();
  ASSERT_EQ(all.size(), 2u);
  // The migrated row keeps its id, its last_time as time, and its count of 3. It comes second
  // because entries are listed newest first and the other row's time is 30.
  EXPECT_EQ(all[1], (HistoryEntry{1, 20, 3, "Grüße", "Greetings", "Google", "de", "en", "copied"}));
  // Same text, service and pair as the migrated row, so the row is updated rather than added: its
  // count goes from 3 to 4, and at time 40 it moves to the front.
  store.keep(entry("Grüße", "Greetings", 40, "Google", "de", "en"));
  EXPECT_EQ(store.entries()[0].count, 4);
  EXPECT_EQ(warnings.str(), "");
}

TEST(HistoryFaultsTest, AFileOfANewerVersionIsLeftAloneAndTheHistoryIsOff) {
  TempDir dir;
  const fs::path file = dir.path() / "history.sqlite3";
  executeRaw(file,
             kVersion1 + "PRAGMA user_version = " + std::to_string(historySchemaVersion + 1) + ";");
  // These bytes show afterwards that neither opening the file nor a keep made while off wrote
  // anything.
  const std::string before = readFile(file);
  std::ostringstream warnings;
  HistoryStore store(file, warnings);
  EXPECT_FALSE(store.isOn());
  EXPECT_NE(store.offReason().find("newer version"), std::string::npos) << store.offReason();
  store.keep(entry("a", "b", 1));
  EXPECT_TRUE(readFile(file) == before) << "the file changed";
  EXPECT_EQ(asideFiles(dir.path()), std::vector<std::string>{});
}

// A valid file with some of its bytes overwritten at `offset`.
std::string validFileWith(const fs::path& scratch, std::size_t offset, const std::string& bytes) {
  {
    std::ostringstream ignored;
    HistoryStore store(scratch, ignored);
    for (int i = 0; i < 300; ++i)
      store.keep(entry("text number " + std::to_string(i), std::string(200, 'r'), i));
  }
  std::string content = readFile(scratch);
  // Removed so that the next call builds its store from nothing.
  fs::remove(scratch);
  // replace swaps bytes.size() bytes in place, so the length stays unless they run past the end;
  // an offset past the end leaves the content as it is.
  if (offset < content.size()) content.replace(offset, bytes.size(), bytes);
  return content;
}

TEST(HistoryFaultsTest, ADamagedFileIsMovedAsideOnceWithOneLineAndAFreshHistoryStarts) {
  TempDir scratch;
  const fs::path model = scratch.path() / "model.sqlite3";
  const std::string garbage(4096, '\x5a');
  // what the file holds -> why it is damaged
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"this is not a database\n", "text"},
      {std::string(100, '\0'), "zeros"},
      {std::string("SQLite format 3\0", 16) + std::string(200, '\xff'), "a header and nothing"},
      {validFileWith(model, 0, "SQLite format 2"), "a wrong magic string"},
      {validFileWith(model, 16, std::string("\x00\x03", 2)), "an impossible page size"},
      {validFileWith(model, 4096, garbage), "a page of the schema overwritten"},
      {validFileWith(model, 3 * 4096, garbage), "a page of entries overwritten"},
      {validFileWith(model, 20 * 4096, garbage), "an index page overwritten"},
      {validFileWith(model, 0, "").substr(0, 6000), "cut short"},
  };
  // Each case gets its own folder, so a file moved aside in one case cannot be counted in another.
  for (const auto& [content, why] : cases) {
    SCOPED_TRACE(why);
    TempDir dir;
    const fs::path file = dir.path() / "history.sqlite3";
    std::ofstream(file, std::ios::binary) << content;
    std::ostringstream warnings;
    {
      HistoryStore store(file, warnings);
      // A damaged file must not turn the history off: the store moves it aside and starts afresh.
      ASSERT_TRUE(store.isOn()) << store.offReason();
      store.keep(entry("fresh", "frisch", 1));
      EXPECT_EQ(texts(store.entries()), std::vector<std::string>{"fresh"});
    }
    EXPECT_EQ(lines(warnings.str()), 1u) << warnings.str();
    EXPECT_NE(warnings.str().find("damaged"), std::string::npos) << warnings.str();
    const auto aside = asideFiles(dir.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readFile(dir.path() / aside[0]) == content) << "the file moved aside differs";
    EXPECT_EQ(integrityCheck(file), "ok");
    // The next start finds a sound file and moves nothing.
    std::ostringstream next;
    // A second store on the now sound file finds the entry and warns of nothing.
    HistoryStore again(file, next);
    EXPECT_EQ(texts(again.entries()), std::vector<std::string>{"fresh"});
    EXPECT_EQ(next.str(), "");
  }
}

TEST(HistoryFaultsTest, AFolderThatCannotBeWrittenTurnsTheHistoryOffWithAReason) {
  TempDir dir;
  const std::string failures = testing_files::asUnprivileged(dir.path(), [&]() -> std::string {
    std::string found;
    const fs::path locked = dir.path() / "locked";
    fs::create_directories(locked);
    // A folder that is not there yet, and one that holds a history already.
    const fs::path kept = locked / "history.sqlite3";
    {
      std::ostringstream ignored;
      HistoryStore(kept, ignored).keep(entry("kept", "behalten", 1));
    }
    // Read and execute only: the folder can be listed and its files opened, but nothing can be
    // created in it, the subfolder new included.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(kept, fs::perms::owner_read);
    // Covers both a folder that cannot be created and a file that is readable but not writable;
    // after a keep, each must leave the store off with one warning line and the session reason.
    for (const fs::path& file : {locked / "new" / "history.sqlite3", kept}) {
      std::ostringstream warnings;
      HistoryStore store(file, warnings);
      store.keep(entry("lost", "verloren", 2));
      if (store.isOn()) found += file.string() + " stayed on; ";
      if (store.offReason().find("off for this session") == std::string::npos)
        found += "reason: " + store.offReason() + "; ";
      if (lines(warnings.str()) != 1) found += "warnings: " + warnings.str() + "; ";
    }
    // The read-only file is sound, so it must not be taken for damaged and moved aside.
    if (!asideFiles(locked).empty()) found += "a readable file was moved aside; ";
    return found;
  });
  EXPECT_EQ(failures, "");
}

// A file size limit answers writes as a full disk does (the process is told EFBIG).
TEST(HistoryFaultsTest, AFullDiskTurnsTheHistoryOffAtTheWriteThatFailedAndKeepsWhatWasCommitted) {
  TempDir dir;
  const fs::path file = dir.path() / "history.sqlite3";
  std::string failures;
  {
    std::ostringstream ignored;
    HistoryStore(file, ignored).keep(entry("before", "vorher", 1));
  }
  // The file size limit is set only in a child process, so the parent is not bound by it; the
  // child reports through its exit status.
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past 1 MiB fails with an error instead of killing the process.
    const rlimit limit{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::ostringstream warnings;
    HistoryStore store(file, warnings);
    int i = 0;
    // Each entry adds about 100 kB, so the limit is reached long before the hundredth keep, and
    // the loop stops at the first keep that turns the store off.
    for (; i < 100 && store.isOn(); ++i)
      store.keep(entry("big " + std::to_string(i), std::string(100000, 'x'), 10 + i));
    // Besides one warning line with the session reason, success needs i above 1, so at least one
    // big keep got through before the failure.
    const bool toldOnce = lines(warnings.str()) == 1 &&
                          store.offReason().find("off for this session") != std::string::npos;
    ::_exit(!store.isOn() && toldOnce && i > 1 ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_EQ(integrityCheck(file), "ok");
  std::ostringstream warnings;
  HistoryStore after(file, warnings);
  const auto all = texts(after.entries());
  ASSERT_FALSE(all.empty());
  // The entry kept before the fork has the oldest time, so it comes last in the newest-first list.
  EXPECT_EQ(all.back(), "before");
  EXPECT_EQ(warnings.str(), "");
}

}  // namespace
}  // namespace verbaloom
