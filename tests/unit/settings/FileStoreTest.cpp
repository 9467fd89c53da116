// How the file store treats the file it finds: unreadable, linked, read-only, carrying
// members it does not know, and temporaries of earlier writers.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "SettingsFiles.h"
#include "settings/AtomicFile.h"
#include "settings/FileDefaults.h"

namespace verbaloom {
namespace {
namespace fs = std::filesystem;
using testing_files::asUnprivileged;
using testing_files::readFile;
using testing_files::TempDir;
using testing_files::writeFile;

// A bool and an integer the store can read back. The link test expects font size 14 first.
constexpr char kSaved[] = R"({"copy trans": true, "font size": 14})";

// Counts newline characters, i.e. how many lines of message were printed.
std::size_t lines(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// Runs spoil to break the file, then opens a store on it with stderr captured. Returns a
// description of every broken expectation, empty when all hold. The expectations: no value is
// read, both writes are kept in memory and notified, exactly one stderr line mentions "cannot
// read", and the folder still holds only defaults.json. Returning text instead of asserting lets
// callers run it through asUnprivileged and compare one string.
std::string unreadableFileIsLeftAlone(const fs::path& dir, const std::function<void()>& spoil) {
  const fs::path file = dir / "defaults.json";
  spoil();
  testing::internal::CaptureStderr();
  std::string failures;
  {
    FileDefaults store(file);
    int told = 0;
    auto handle = store.addObserver([&] { ++told; });
    if (store.objectForKey("copy trans")) failures += "a value was read; ";
    store.setBool("launchedBefore", true);
    store.setBool("copy trans", true);
    // Two writes mean two notices, even though neither reaches disk.
    if (!store.boolForKey("launchedBefore") || told != 2) failures += "memory or notice lost; ";
  }
  const std::string err = testing::internal::GetCapturedStderr();
  if (lines(err) != 1 || err.find("cannot read") == std::string::npos)
    failures += "stderr was: " + err + "; ";
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
  if (names != std::vector<std::string>{"defaults.json"}) failures += "a file was added; ";
  return failures;
}

TEST(FileStoreTest, AFileThatCannotBeReadIsNeitherMovedAsideNorWrittenOver) {
  {
    TempDir dir;  // a folder where the file should be: every read of it fails
    fs::create_directory(dir.path() / "defaults.json");
    // A file inside the folder shows that the folder is neither removed nor moved aside.
    writeFile(dir.path() / "defaults.json" / "inside", "x");
    EXPECT_EQ(unreadableFileIsLeftAlone(dir.path(), [] {}), "");
    EXPECT_EQ(readFile(dir.path() / "defaults.json" / "inside"), "x");
  }
  {
    TempDir dir;  // permission denied
    const fs::path file = dir.path() / "defaults.json";
    EXPECT_EQ(asUnprivileged(dir.path(),
                             [&] {
                               return unreadableFileIsLeftAlone(dir.path(), [&] {
                                 writeFile(file, kSaved);
                                 fs::permissions(file, fs::perms::none);
                               });
                             }),
              "");
    // Read permission is given back only to confirm the content is unchanged.
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(readFile(file), kSaved);
  }
}

TEST(FileStoreTest, WritesGoThroughSymbolicLinksToTheirTarget) {
  // Runs once with absolute link targets and once with relative ones.
  for (const bool relative : {false, true}) {
    TempDir dir;
    fs::create_directories(dir.path() / "dotfiles" / "verbaloom");
    fs::create_directories(dir.path() / "config");
    const fs::path target = dir.path() / "dotfiles" / "verbaloom" / "settings.json";
    const fs::path link = dir.path() / "config" / "defaults.json";
    writeFile(target, kSaved);
    // A chain of two links, as dotfile managers that link a whole folder make.
    fs::create_directory_symlink(
        relative ? fs::path("../dotfiles/verbaloom") : dir.path() / "dotfiles" / "verbaloom",
        dir.path() / "config" / "linked");
    // A relative target resolves from the link's own folder. "linked/settings.json" is resolved
    // from config, and so is "../dotfiles/verbaloom".
    fs::create_symlink(relative ? fs::path("linked/settings.json")
                                : dir.path() / "config" / "linked" / "settings.json",
                       link);
    {
      FileDefaults store(link);
      EXPECT_EQ(store.integerForKey("font size"), 14);
      store.setInteger("font size", 20);
    }
    // The link itself stays a link; the new content lands in the target file.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(FileDefaults(link).integerForKey("font size"), 20);
    EXPECT_EQ(nlohmann::json::parse(readFile(target))["font size"], 20);
    EXPECT_EQ(std::distance(fs::directory_iterator(target.parent_path()), {}), 1);  // no leftovers
  }
}

TEST(FileStoreTest, AReadOnlyFileIsKeptAndTheUserIsToldOnce) {
  TempDir dir;
  const fs::path file = dir.path() / "defaults.json";
  // The file is readable but not writable. Two writes must give one stderr line mentioning "cannot
  // be saved", keep the new value in memory, and leave the file's bytes and permissions untouched.
  EXPECT_EQ(
      asUnprivileged(dir.path(),
                     [&]() -> std::string {
                       writeFile(file, kSaved);
                       fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
                       testing::internal::CaptureStderr();
                       FileDefaults store(file);
                       store.setInteger("font size", 20);
                       store.setBool("always top", true);
                       const std::string err = testing::internal::GetCapturedStderr();
                       std::string failures;
                       if (lines(err) != 1 || err.find("cannot be saved") == std::string::npos)
                         failures += "stderr was: " + err + "; ";
                       if (store.integerForKey("font size") != 20)
                         failures += "the value was not kept in memory; ";
                       if (readFile(file) != kSaved) failures += "the file changed; ";
                       if (fs::status(file).permissions() !=
                           (fs::perms::owner_read | fs::perms::group_read))
                         failures += "the permissions changed; ";
                       return failures;
                     }),
      "");
}

TEST(FileStoreTest, AReplacedFileKeepsThePermissionsTheUserGaveIt) {
  TempDir dir;
  const fs::path file = dir.path() / "defaults.json";
  writeFile(file, kSaved);
  const auto shared = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  // Owner read and write plus group read. The file a write leaves behind must carry this same
  // mode.
  fs::permissions(file, shared);
  FileDefaults(file).setBool("always top", true);
  EXPECT_EQ(fs::status(file).permissions(), shared);
  EXPECT_EQ(FileDefaults(file).boolForKey("always top"), true);
}

TEST(FileStoreTest, MembersTheStoreDoesNotUseAreWrittenBackAsTheyWere) {
  TempDir dir;
  const fs::path file = dir.path() / "defaults.json";
  // Members of every JSON type whose names the store never writes itself.
  const auto others = nlohmann::json::parse(R"({
    "history": ["Hello", {"de": "Hallo"}],
    "window": {"x": 10, "y": [1, 2], "name": "main"},
    "nothing": null,
    "a newer setting": "kept as well"
  })");
  // Three members the store does write: an integer that is updated, an array replaced by a bool,
  // and an object that is removed. All other members must come back exactly as they were.
  auto original = others;
  original["font size"] = 14;
  original["list to replace"] = nlohmann::json::array({1, 2});
  original["object to remove"] = nlohmann::json::object({{"a", 1}});
  writeFile(file, original.dump());
  {
    FileDefaults store(file);
    store.setInteger("font size", 18);
    store.setBool("list to replace", true);
    store.removeObjectForKey("object to remove");
  }
  auto expected = others;
  expected["font size"] = 18;
  expected["list to replace"] = true;
  // Comparing parsed JSON makes formatting and member order irrelevant.
  EXPECT_EQ(nlohmann::json::parse(readFile(file)), expected);
}

TEST(FileStoreTest, StartUpSweepsOnlyTheDeadWritersTemporaries) {
  TempDir dir;
  const fs::path file = dir.path() / "defaults.json";
  writeFile(file, kSaved);
  // Temporaries of writers that are gone, one with a number and a suffix and one with a suffix
  // only. The sweep at start-up removes both.
  const std::vector<std::string> stale = {
      "defaults.json.tmp-4242-a1B2c3",
      "defaults.json.tmp-Zz9yX8"};  // as earlier versions named them
  // Names outside the swept pattern: no suffix, a three-character suffix where the swept ones have
  // six, another extension, another base name, a non-numeric writer field and an extra extension.
  const std::vector<std::string> foreign = {
      "defaults.json.tmp",           "defaults.json.tmp-12-abc",
      "defaults.json.bak",           "other.json.tmp-4242-a1B2c3",
      "defaults.json.tmp-x1-a1B2c3", "defaults.json.tmp-1-a1B2c3.old"};
  for (const auto& name : stale) writeFile(dir.path() / name, "user text");
  for (const auto& name : foreign) writeFile(dir.path() / name, "someone else's");
  // A live writer's temporary: it holds the lock until the file has its final name.
  const std::string live = "defaults.json.tmp-77-LiVe00";
  writeFile(dir.path() / live, "being written");
  // An exclusive flock held on this temporary marks its writer as still running, so the sweep must
  // leave it alone.
  const int liveFd = ::open((dir.path() / live).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(liveFd, LOCK_EX), 0);
  // A link of our naming is not ours to follow or remove.
  fs::create_symlink(file, dir.path() / "defaults.json.tmp-5-LiNk00");

  // Opening the store runs the sweep and still reads the real file.
  FileDefaults store(file);
  EXPECT_EQ(store.integerForKey("font size"), 14);
  std::vector<std::string> expected = foreign;
  // Survivors are the foreign names, the settings file, the locked temporary and the link; only
  // the two stale files are gone.
  expected.insert(expected.end(), {"defaults.json", live, "defaults.json.tmp-5-LiNk00"});
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dir.entries(), expected);
  ::close(liveFd);
  // Once close releases the lock, a direct sweep removes the formerly live temporary and returns
  // 1; the link is still skipped.
  EXPECT_EQ(sweepStaleTemporaries(file), 1);  // the writer is gone now
}

}  // namespace
}  // namespace verbaloom
