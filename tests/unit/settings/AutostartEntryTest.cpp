// The autostart entry behind "Start at login": a real file in a scratch directory.
#include "settings/AutostartEntry.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "support/ScratchDir.h"

namespace verbaloom::test {
namespace {
namespace fs = std::filesystem;

// Creates any missing parent folders first, so a test can plant a file where the entry will look
// before setEnabled has ever made the folder.
void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Reads the whole file through its stream buffer into one string.
std::string readFile(const fs::path& file) {
  std::ostringstream text;
  text << std::ifstream(file).rdbuf();
  return text.str();
}

// Members initialise in declaration order. dir must exist before file is built from its path, and
// file must be set before entry receives it; reordering them would hand entry an empty path.
class AutostartEntryTest : public ::testing::Test {
 protected:
  ScratchDir dir;
  fs::path file = dir.path() / "config" / "autostart" / "app.verbaloom.Verbaloom.desktop";
  AutostartEntry entry{file, "/usr/bin/verbaloom"};
};

TEST_F(AutostartEntryTest, SwitchingOnWritesTheEntryAndOffRemovesIt) {
  EXPECT_FALSE(entry.enabled());
  ASSERT_TRUE(entry.setEnabled(true));  // the autostart directory does not exist yet
  EXPECT_TRUE(entry.enabled());
  const std::string text = readFile(file);
  // The Exec line holds the program path followed by --autostart. The match includes both newlines
  // so that a longer line cannot satisfy it.
  EXPECT_NE(text.find("\nExec=/usr/bin/verbaloom --autostart\n"), std::string::npos) << text;
  // rfind from position 0 checks only for a prefix: the group header must be the very first line.
  EXPECT_EQ(text.rfind("[Desktop Entry]\n", 0), 0u);
  // The write leaves no sibling with a .new suffix behind.
  EXPECT_FALSE(fs::exists(file.string() + ".new"));

  ASSERT_TRUE(entry.setEnabled(true));  // again: the same file
  // Enabling a second time must produce the same bytes.
  EXPECT_EQ(readFile(file), text);
  ASSERT_TRUE(entry.setEnabled(false));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_FALSE(entry.enabled());
  EXPECT_TRUE(entry.setEnabled(false));  // nothing to remove is no failure
}

TEST_F(AutostartEntryTest, ReadsWhatTheDesktopOrTheUserLeftThere) {
  const std::string head = "[Desktop Entry]\nType=Application\nName=V\nExec=verbaloom\n";
  const struct {
    const char* name;
    std::optional<std::string> text;
    bool enabled;
  } cases[] = {
      {"no file", std::nullopt, false},
      {"an entry written by hand", head, true},
      {"hidden: the session treats it as deleted", head + "Hidden=true\n", false},
      {"hidden with blanks around the equals sign", head + "Hidden = true\n", false},
      {"switched off in GNOME's session settings", head + "X-GNOME-Autostart-enabled=false\n",
       false},
      {"switched on again there", head + "X-GNOME-Autostart-enabled=true\n", true},
      {"Hidden in another group only", head + "[Desktop Action x]\nHidden=true\n", true},
      {"an unrelated key that starts alike", head + "HiddenFrom=true\n", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from its own file or from none. fs::remove on a missing file returns false
    // and does not throw.
    fs::remove(file);
    if (c.text) writeFile(file, *c.text);
    // Per the cases, an entry counts as enabled only when its [Desktop Entry] group has neither
    // Hidden=true nor X-GNOME-Autostart-enabled=false. Blanks around '=' are accepted, while keys
    // in other groups and longer key names are ignored.
    EXPECT_EQ(entry.enabled(), c.enabled);
  }
  // A directory in its place is not an entry.
  fs::remove(file);
  // This makes the entry's own path a directory; enabled() must report false for it rather than go
  // by the path merely existing.
  fs::create_directories(file);
  EXPECT_FALSE(entry.enabled());
}

TEST_F(AutostartEntryTest, SwitchingOnReplacesAHiddenEntry) {
  // The planted entry is marked Hidden. After setEnabled(true), whatever is written there must no
  // longer read as hidden.
  writeFile(file, "[Desktop Entry]\nType=Application\nName=V\nExec=v\nHidden=true\n");
  ASSERT_TRUE(entry.setEnabled(true));
  EXPECT_TRUE(entry.enabled());
}

TEST_F(AutostartEntryTest, AnUnwritablePlaceIsAFailureNotACrash) {
  // A regular file sits where the autostart folder belongs, so neither the folder nor the entry
  // can be created. setEnabled must return false and report the problem on stderr.
  writeFile(dir.path() / "config" / "autostart", "a file where the directory should be");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(entry.setEnabled(true));
  EXPECT_FALSE(entry.enabled());
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
}

// Program paths that need quoting on the Exec line, each checked by the desktop's validator.
TEST_F(AutostartEntryTest, ExecLineQuotesThePathAndValidates) {
  const struct {
    std::string program;
    std::string exec;
  } cases[] = {
      {"/usr/bin/verbaloom", "Exec=/usr/bin/verbaloom --autostart"},
      {"/opt/My Apps/verbaloom", R"(Exec="/opt/My Apps/verbaloom" --autostart)"},
      {"/home/a/100%/v$x", R"(Exec="/home/a/100%%/v\\$x" --autostart)"},
      {R"(/home/a/"q"/v)", R"(Exec="/home/a/\\"q\\"/v" --autostart)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    // Every case writes to the fixture's one path, so each case replaces the previous file.
    const AutostartEntry quoted(file, c.program);
    ASSERT_TRUE(quoted.setEnabled(true));
    const std::string text = readFile(file);
    // Paths with a space or a special character are quoted. '%' is doubled. A '$' or '"' gets a
    // backslash, which appears in the file as two backslashes before it.
    EXPECT_NE(text.find("\n" + c.exec + "\n"), std::string::npos) << text;
    // The validator runs through the shell on the written file. A zero status from std::system
    // means it accepted the file.
    const std::string command = std::string(DESKTOP_FILE_VALIDATE) + " '" + file.string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << text;
  }
}

TEST(AutostartUserFile, FollowsXdgConfigHomeElseHome) {
  // The old value is copied out before setenv overwrites it, because the pointer getenv returned
  // may not stay valid afterwards.
  const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
  const std::optional<std::string> xdg =
      savedXdg ? std::optional<std::string>(savedXdg) : std::nullopt;
  ::setenv("XDG_CONFIG_HOME", "/x/cfg", 1);
  EXPECT_EQ(AutostartEntry::userFile(), "/x/cfg/autostart/app.verbaloom.Verbaloom.desktop");
  ::setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  // Skipped when HOME is unset or empty, since there is then nothing to compare against.
  if (!home.empty()) {
    EXPECT_EQ(AutostartEntry::userFile(),
              fs::path(home) / ".config/autostart/app.verbaloom.Verbaloom.desktop");
  }
  // Puts the variable back exactly as found, unsetting it if it was absent.
  if (xdg)
    ::setenv("XDG_CONFIG_HOME", xdg->c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace verbaloom::test
