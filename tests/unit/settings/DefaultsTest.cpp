/*
 * Tests the settings stores behind the Defaults interface. A typed test runs the shared read
 * rules, observer behaviour and concurrent writes against both MemoryDefaults and FileDefaults.
 * Further tests cover FileDefaults only: persistence across instances with value types intact,
 * writing to disk before notifying, moving an unparsable file aside, skipping members of other
 * JSON types, an unwritable location, and where the user's file lives. Each file test works in its
 * own temporary directory.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

#include "SettingsFiles.h"
#include "settings/DefaultsFile.h"
#include "settings/FileDefaults.h"
#include "settings/MemoryDefaults.h"

namespace verbaloom {
namespace {
namespace fs = std::filesystem;

using testing_files::readFile;
using testing_files::TempDir;
using testing_files::writeFile;

// The read rules every store shares.
template <typename Store>
class StoreTest : public ::testing::Test {
 protected:
  // FileDefaults gets a file in the fixture's temporary directory that does not exist yet, so
  // either kind of store starts empty.
  std::unique_ptr<Defaults> make() {
    if constexpr (std::is_same_v<Store, FileDefaults>) {
      return std::make_unique<FileDefaults>(dir_.path() / "defaults.json");
    } else {
      return std::make_unique<MemoryDefaults>();
    }
  }
  TempDir dir_;
};
using StoreTypes = ::testing::Types<MemoryDefaults, FileDefaults>;
TYPED_TEST_SUITE(StoreTest, StoreTypes);

TYPED_TEST(StoreTest, AbsentValuesReadAsFalseZeroAndNothing) {
  auto store = this->make();
  // Absent keys read as false, 0 and no value.
  EXPECT_FALSE(store->boolForKey("always top"));
  EXPECT_EQ(store->integerForKey("font size"), 0);
  EXPECT_FALSE(store->stringForKey("Short hotkeys"));
  EXPECT_FALSE(store->objectForKey("window frame"));

  store->setInteger("font size", 14);
  store->setBool("copy trans", true);
  store->setString("window frame", "text");
  EXPECT_EQ(store->integerForKey("font size"), 14);
  EXPECT_TRUE(store->boolForKey("copy trans"));
  EXPECT_EQ(store->stringForKey("window frame"), "text");
  EXPECT_FALSE(store->stringForKey("font size"));  // a number is not a string

  // After removal the key is absent again, not merely empty.
  store->removeObjectForKey("window frame");
  EXPECT_FALSE(store->objectForKey("window frame"));
}

TYPED_TEST(StoreTest, ObserversHearEveryWriteIncludingTheirOwnReentrantOnes) {
  auto store = this->make();
  std::vector<std::string> seen;
  // The observer reads "note" and removes it if present. That removal notifies again from inside
  // the first call; the second call sees nothing and stops. So exactly two notifications arrive,
  // in this order.
  auto handle = store->addObserver([&] {
    auto note = store->stringForKey("note");
    seen.push_back(note.value_or("<none>"));
    // An observer that takes away what it read: the removal notifies again.
    if (note) store->removeObjectForKey("note");
  });
  store->setString("note", "hello");
  EXPECT_EQ(seen, (std::vector<std::string>{"hello", "<none>"}));
  EXPECT_FALSE(store->objectForKey("note"));
}

TYPED_TEST(StoreTest, UnsubscribingWhileBeingToldIsSafe) {
  auto store = this->make();
  int first = 0, second = 0;
  ObserverHandle h2;
  // During the first notification the first observer resets its own handle and the second's. The
  // second must then not be called for that same write, and neither is called for the next write,
  // so first is 1 and second is 0.
  ObserverHandle h1 = store->addObserver([&] {
    ++first;
    h1.reset();  // itself
    h2.reset();  // and a later observer of the same notification
  });
  // Subscribed after h1, so within one notification it comes later.
  h2 = store->addObserver([&] { ++second; });
  store->setBool("a", true);
  store->setBool("b", true);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);

  // A handle that outlives its store unsubscribes harmlessly.
  ObserverHandle late = store->addObserver([] {});
  // The store goes first; resetting the handle afterwards must not reach it.
  store.reset();
  late.reset();
}

// Network workers may write while the interface thread reads; every read sees a whole value.
TYPED_TEST(StoreTest, WritersOnSeveralThreadsAndReadersSeeWholeValues) {
  auto store = this->make();
  std::atomic<int> told{0};
  // Relaxed ordering is enough because the count is read only after every thread has been joined.
  auto handle = store->addObserver([&] { told.fetch_add(1, std::memory_order_relaxed); });
  const std::string texts[] = {std::string(300, 'a'), std::string(500, 'b')};
  std::vector<std::thread> threads;
  // Two threads run 25 rounds of two writes each, each thread writing to each key the string the
  // other writes there. That makes 2 * 25 * 2 = 100 notifications.
  for (int t = 0; t < 2; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 25; ++i) {
        store->setString("note", texts[t]);
        store->setString("window frame", texts[1 - t]);
        const auto seen = store->stringForKey("note");
        // A read may see either thread's string, but never a mix of the two or a partial one.
        ASSERT_TRUE(seen == texts[0] || seen == texts[1]);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(told.load(), 100);
}

TEST(FileDefaultsTest, ValuesPersistAcrossInstancesWithTheirTypes) {
  TempDir dir;
  const auto file = dir.path() / "Verbaloom" / "defaults.json";  // folder made on first write
  {
    FileDefaults store(file);
    store.setBool("copy trans", true);
    store.setInteger("font size", 14);
    // 0.25 is exact in binary, so after the round trip through text it still compares equal and
    // remains a double rather than becoming an integer.
    store.setObject("ratio", 0.25);
    store.setString("left lang full", "Chinese(Traditional)");
    // Non-ASCII UTF-8, double quotes and a newline check that escaping round-trips byte for byte.
    store.setString("note", "\xC3\xA9t\xC3\xA9 \"quoted\"\n\xE2\x8C\x98");
    store.setBool("gone", true);
    // A key set and then removed must be absent after reloading.
    store.removeObjectForKey("gone");
  }
  FileDefaults again(file);
  EXPECT_EQ(again.objectForKey("copy trans"), Value(true));
  // Integers come back as std::int64_t, kept apart from bool and double.
  EXPECT_EQ(again.objectForKey("font size"), Value(std::int64_t{14}));
  EXPECT_EQ(again.objectForKey("ratio"), Value(0.25));
  EXPECT_EQ(again.stringForKey("left lang full"), "Chinese(Traditional)");
  EXPECT_EQ(again.stringForKey("note"), "\xC3\xA9t\xC3\xA9 \"quoted\"\n\xE2\x8C\x98");
  EXPECT_FALSE(again.objectForKey("gone"));
  EXPECT_TRUE(parseDefaults(readFile(file)).has_value());
}

TEST(FileDefaultsTest, EachWriteIsOnDiskBeforeObserversHearAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto file = dir.path() / "defaults.json";
  FileDefaults store(file);
  std::vector<std::string> onDisk;
  // Parsing the file inside the observer proves that each write is already on disk when observers
  // hear of it. std::get throws if the stored member is not an integer.
  auto handle = store.addObserver([&] {
    auto parsed = parseDefaults(readFile(file));
    ASSERT_TRUE(parsed);
    auto it = parsed->find("font size");
    onDisk.push_back(it == parsed->end() ? "absent"
                                         : std::to_string(std::get<std::int64_t>(it->second)));
  });
  store.setInteger("font size", 12);
  store.setInteger("font size", 18);
  store.removeObjectForKey("font size");
  EXPECT_EQ(onDisk, (std::vector<std::string>{"12", "18", "absent"}));
  // Only the settings file remains; no temporary is left beside it.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"defaults.json"});
}

TEST(FileDefaultsTest, AFileThatIsNotAJsonObjectIsMovedAsideAndTheStoreStartsEmpty) {
  // Empty text, non-JSON, an array, a string, truncated JSON and leading invalid bytes: none of
  // them parses as an object.
  const char* bad[] = {"", "not json", "[1, 2]", "\"text\"", "{\"copy trans\": tru", "\xFF\xFE{}"};
  for (const char* content : bad) {
    TempDir dir;
    const auto file = dir.path() / "defaults.json";
    writeFile(file, content);
    testing::internal::CaptureStderr();
    FileDefaults store(file);
    const std::string err = testing::internal::GetCapturedStderr();
    // Exactly one warning line, and it names the file.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("defaults.json"), std::string::npos) << err;
    EXPECT_FALSE(store.objectForKey("copy trans"));

    const auto names = dir.entries();
    ASSERT_EQ(names.size(), 1u) << content;
    // The bad file is renamed with the prefix defaults.json.corrupt- and keeps its content. Being
    // the only entry also shows that nothing was written in its place yet.
    EXPECT_EQ(names[0].rfind("defaults.json.corrupt-", 0), 0u) << names[0];
    EXPECT_EQ(readFile(dir.path() / names[0]), content);  // kept for the user

    // The store still works: a write creates a fresh file that a new instance reads.
    store.setBool("launchedBefore", true);
    EXPECT_TRUE(FileDefaults(file).boolForKey("launchedBefore"));
  }
}

// None of these stores writes, so the directory holds exactly the three renamed files. They are
// compared by sorted content, so the test does not depend on how the kept names differ.
TEST(FileDefaultsTest, UnreadableFilesMetInQuickSuccessionAreAllKept) {
  TempDir dir;
  const auto file = dir.path() / "defaults.json";
  for (const char* content : {"first broken", "second broken", "third broken"}) {
    writeFile(file, content);
    testing::internal::CaptureStderr();
    FileDefaults store(file);
    testing::internal::GetCapturedStderr();
  }
  std::vector<std::string> kept;
  for (const auto& name : dir.entries()) kept.push_back(readFile(dir.path() / name));
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<std::string>{"first broken", "second broken", "third broken"}));
}

TEST(FileDefaultsTest, MembersOfOtherJsonTypesAreSkippedNotFatal) {
  TempDir dir;
  const auto file = dir.path() / "defaults.json";
  // Null, an array and an object are not readable values; the number alongside them is still read.
  writeFile(file, R"({"font size": 14, "odd": null, "list": [1], "obj": {"a": 1}})");
  testing::internal::CaptureStderr();
  FileDefaults store(file);
  // Such members are skipped without any message.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(store.integerForKey("font size"), 14);
  EXPECT_FALSE(store.objectForKey("odd"));
  EXPECT_FALSE(store.objectForKey("list"));
}

TEST(FileDefaultsTest, AnUnwritableLocationKeepsTheValueInMemoryAndStillNotifies) {
  TempDir dir;
  // A regular file takes the settings folder's place, so every write fails.
  writeFile(dir.path() / "blocker", "a file where the settings folder should be");
  FileDefaults store(dir.path() / "blocker" / "defaults.json");
  int told = 0;
  auto handle = store.addObserver([&] { ++told; });
  testing::internal::CaptureStderr();
  // The failed write prints a message, yet the value stays readable from memory and the observer
  // is told once.
  store.setBool("always top", true);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(store.boolForKey("always top"));
  EXPECT_EQ(told, 1);
  // Nothing is created beside the blocking file.
  EXPECT_EQ(dir.entries(), std::vector<std::string>{"blocker"});
}

TEST(FileDefaultsTest, UserFileFollowsXdgConfigHome) {
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  // The old value is copied because the setenv call below may invalidate the pointer getenv
  // returned.
  const std::string saved = oldXdg ? oldXdg : "";
  ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(FileDefaults::userFile(), fs::path("/tmp/cfg/Verbaloom/defaults.json"));
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);  // not absolute: the XDG rule says ignore
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(FileDefaults::userFile(), fs::path("/home/u/.config/Verbaloom/defaults.json"));
  if (oldXdg)
    ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace verbaloom
