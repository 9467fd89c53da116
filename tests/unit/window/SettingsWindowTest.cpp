// The settings window's controller: what it shows and exactly what each action writes.
#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

#include "RecordingDefaults.h"
#include "WindowFixture.h"
#include "settings/Diagnostics.h"
#include "support/ScratchDir.h"

namespace verbaloom::test {
namespace {
namespace fs = std::filesystem;

// Like the desktop's popups, the first item added becomes the selection.
class FakePopup : public PopupButton {
 public:
  // Mirrors the desktop popup: the first title added becomes the selection and later ones leave
  // it; a duplicate title is appended again, so a later select finds the first copy.
  void addItemWithTitle(const std::string& title) override {
    items.push_back(title);
    if (selected < 0) selected = 0;
  }
  // An unknown title leaves the selection where it was, which is how a stored name outside the
  // catalogue ends up on the first item.
  void selectItemWithTitle(const std::string& title) override {
    auto it = std::find(items.begin(), items.end(), title);
    if (it != items.end()) selected = static_cast<int>(it - items.begin());
  }
  // A selection of -1 means nothing was ever added, which reads as an empty title.
  std::string titleOfSelectedItem() const override {
    return selected < 0 ? "" : items[static_cast<std::size_t>(selected)];
  }
  std::vector<std::string> items;
  int selected = -1;
};

class FakeSlider : public Slider {
 public:
  int intValue() const override { return value; }
  void setIntValue(int v) override { value = v; }
  // When the store has no font size, the slider keeps this position and the label echoes it.
  int value = 12;  // the layout's position
};

class FakeCheckBox : public CheckBox {
 public:
  bool isOn() const override { return on; }
  void setOn(bool o) override { on = o; }
  bool on = false;
};

class FakeLabel : public Label {
 public:
  void setIntValue(int v) override { value = v; }
  // Empty until the controller sets it, so a test can tell an untouched label from one set to a
  // value.
  std::optional<int> value;
};

// Hands the controller the fakes by reference, so tests read and change the controls directly;
// assigning a new FakeSettingsView replaces every control's state while the controller keeps the
// same object.
class FakeSettingsView : public SettingsView {
 public:
  PopupButton& hotkeyPopup() override { return flags; }
  PopupButton& leftLanguagePopup() override { return left; }
  PopupButton& rightLanguagePopup() override { return right; }
  Label& fontSizeLabel() override { return label; }
  Slider& fontSizeSlider() override { return slider; }
  CheckBox& watchClipboardBox() override { return copyTrans; }
  CheckBox& alwaysOnTopBox() override { return alwaysTop; }
  CheckBox& startAtLoginBox() override { return startAtLogin; }

  FakePopup flags, left, right;
  FakeLabel label;
  FakeSlider slider;
  FakeCheckBox copyTrans, alwaysTop, startAtLogin;
};

class SettingsWindowTest : public ::testing::Test {
 protected:
  // The standard defaults come first and the explicit values after them, so every test starts from
  // an English-to-English pair, clipboard watch on, always-on-top off and no hotkey.
  SettingsWindowTest() {
    setStandardDefaults(store);
    // Diagnostic lines go to out, where the exchange tests read them; the destructor unhooks the
    // stream again before out is destroyed.
    setDiagnosticStream(&out);
    // A store with English on both sides and no hotkey, as earlier versions left it.
    store->setBool(launchedBeforeKey, true);
    store->setBool(alwaysOnTopKey, false);
    store->setBool(watchClipboardKey, true);
    for (const auto* key : {&leftLanguageNameKey, &rightLanguageNameKey})
      store->setString(*key, "English");
    for (const auto* key : {&leftLanguageCodeKey, &rightLanguageCodeKey})
      store->setString(*key, "en");
  }
  ~SettingsWindowTest() override { setDiagnosticStream(nullptr); }

  // viewDidLoad fills and selects the controls; clearing the log afterwards leaves only the writes
  // of the actions a test performs.
  void open() {
    settings.viewDidLoad();
    store->log.clear();
  }
  // Asserting the selection catches a title missing from the popup, which would otherwise keep the
  // previous selection and let the action write the wrong language.
  void pick(FakePopup& popup, const std::string& title) {
    popup.selectItemWithTitle(title);
    ASSERT_EQ(popup.titleOfSelectedItem(), title);
  }

  // RecordingDefaults logs each write as key=value and each removal with a leading minus, in call
  // order; the callback below appends its marker to the same log.
  std::shared_ptr<RecordingDefaults> store = std::make_shared<RecordingDefaults>();
  std::ostringstream out;
  FakeSettingsView view;
  ScratchDir config;
  // The entry lives under a scratch directory, so the toggles create and remove a real file there.
  AutostartEntry autostart{config.path() / "autostart" / "app.verbaloom.Verbaloom.desktop",
                           "/usr/bin/verbaloom"};
  // The translator window's call, in the order of the writes.
  Settings settings{view, autostart, [this] { store->log.emplace_back("(languages changed)"); }};
};

// With the fixture's store the popups show the stored English names, the hotkey popup lists its
// five titles with None selected, and opening writes nothing.
TEST_F(SettingsWindowTest, OpensOnAnEnglishPairWithoutAHotkey) {
  open();
  EXPECT_EQ(view.left.titleOfSelectedItem(), "English");
  EXPECT_EQ(view.right.titleOfSelectedItem(), "English");
  EXPECT_FALSE(view.alwaysTop.on);
  EXPECT_TRUE(view.copyTrans.on);
  EXPECT_EQ(view.flags.items, (std::vector<std::string>{"None", "Fn", shiftTitle,
                                                        "Super ( Double press )", controlTitle}));
  EXPECT_EQ(view.flags.titleOfSelectedItem(), "None");
  EXPECT_EQ(view.slider.value, 12);
  EXPECT_EQ(view.label.value, 12);
  // The source list starts with "Detect language", then both are the catalogue in the
  // order of the languages' English names.
  ASSERT_EQ(view.left.items.size(), kLanguageCount + 1);
  EXPECT_EQ(view.left.items.front(), "Detect language");
  // Dropping the first entry of the source list must leave exactly the target list, so both are
  // built from one sorted catalogue.
  EXPECT_EQ(std::vector(view.left.items.begin() + 1, view.left.items.end()), view.right.items);
  EXPECT_TRUE(std::is_sorted(view.right.items.begin(), view.right.items.end()));
  EXPECT_EQ(view.right.items.front(), "Afrikaans");
  EXPECT_EQ(view.right.items[10], "Chinese(Simplified)");
  EXPECT_FALSE(view.startAtLogin.on);
  EXPECT_TRUE(store->log.empty());
}

TEST_F(SettingsWindowTest, OpensOnStoredChoices) {
  store->setBool(alwaysOnTopKey, true);
  store->setBool(watchClipboardKey, false);
  store->setInteger(fontSizeKey, 18);
  store->setString(hotkeyKey, superTitle);
  store->setString(leftLanguageNameKey, "Klingon");  // not in the catalogue: nothing selected by it
  store->setString(rightLanguageNameKey, "Chinese(Traditional)");
  open();
  EXPECT_TRUE(view.alwaysTop.on);
  EXPECT_FALSE(view.copyTrans.on);
  EXPECT_EQ(view.slider.value, 18);
  EXPECT_EQ(view.label.value, 18);
  EXPECT_EQ(view.flags.titleOfSelectedItem(), "Super ( Double press )");
  // Klingon is not found, so the popup stays on its first item, Detect language.
  EXPECT_EQ(view.left.titleOfSelectedItem(), view.left.items.front());
  EXPECT_EQ(view.right.titleOfSelectedItem(), "Chinese(Traditional)");
}

TEST_F(SettingsWindowTest, HugeStoredFontSizeSaturates) {
  // 2^40 does not fit an int; the slider gets INT_MAX instead of a wrapped value.
  store->setInteger(fontSizeKey, std::int64_t{1} << 40);
  open();
  EXPECT_EQ(view.slider.value, std::numeric_limits<int>::max());
}

// Every case opens on the same store, so values from earlier cases stay, but the cleared log shows
// only this action's writes followed by the callback's marker.
TEST_F(SettingsWindowTest, EachActionWritesExactlyItsKeysInOrder) {
  struct Case {
    const char* name;
    std::function<void(FakeSettingsView&)> prepare;
    // Pointer to the Settings action under test, called on the fixture's controller.
    void (Settings::*action)();
    std::vector<std::string> writes;
  };
  const std::vector<Case> cases = {
      {"German on the left",
       [](auto& v) { v.left.selectItemWithTitle("German"); },
       &Settings::leftLanguageChosen,
       {"left lang cod=de", "left lang full=German", "(languages changed)"}},
      {"Detect language on the left, under a code no language has",
       [](auto& v) { v.left.selectItemWithTitle("Detect language"); },
       &Settings::leftLanguageChosen,
       {"left lang cod=auto", "left lang full=Detect language", "(languages changed)"}},
      {"Detect language is no target",
       [](auto& v) {
         // The target list has no Detect language, so it is added first; choosing it writes no key
         // and only the callback runs.
         v.right.addItemWithTitle("Detect language");
         v.right.selectItemWithTitle("Detect language");
       },
       &Settings::rightLanguageChosen,
       {"(languages changed)"}},
      {"Yiddish on the right",
       [](auto& v) { v.right.selectItemWithTitle("Yiddish"); },
       &Settings::rightLanguageChosen,
       {"right lang cod=he", "right lang full=Yiddish", "(languages changed)"}},
      {"Chinese(Traditional) on the right",
       [](auto& v) { v.right.selectItemWithTitle("Chinese(Traditional)"); },
       &Settings::rightLanguageChosen,
       {"right lang cod=zh", "right lang full=Chinese(Traditional)", "(languages changed)"}},
      {"a title of no record",
       [](auto& v) {
         // A title with no catalogue record likewise writes no key, yet the callback still runs.
         v.left.addItemWithTitle("Klingon");
         v.left.selectItemWithTitle("Klingon");
       },
       &Settings::leftLanguageChosen,
       {"(languages changed)"}},
      {"always top on",
       [](auto& v) { v.alwaysTop.on = true; },
       &Settings::alwaysOnTopToggled,
       {"always top=true"}},
      {"copy trans off",
       [](auto& v) { v.copyTrans.on = false; },
       &Settings::watchClipboardToggled,
       {"copy trans=false"}},
      {"font size",
       [](auto& v) { v.slider.value = 17; },
       &Settings::fontSizeChanged,
       {"font size=17"}},
      {"super hotkey, stored in the title stored files hold",
       [](auto& v) { v.flags.selectItemWithTitle("Super ( Double press )"); },
       &Settings::hotkeyChosen,
       {"Short hotkeys=" + superTitle}},
      {"None: no hotkey",
       [](auto& v) { v.flags.selectItemWithTitle("None"); },
       &Settings::hotkeyChosen,
       {"Short hotkeys=Short hotkeys", "-Short hotkeys"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open();
    c.prepare(view);
    (settings.*c.action)();
    EXPECT_EQ(store->log, c.writes);
    // A fresh fake view drops the items and selections the prepare step left behind.
    view = FakeSettingsView{};
  }
  // The final case removed the hotkey, so the key is absent even though the Super case wrote it
  // earlier.
  EXPECT_FALSE(store->objectForKey(hotkeyKey));
}

TEST_F(SettingsWindowTest, FontSizeLabelFollowsTheSlider) {
  open();
  view.slider.value = 23;
  // fontSizeChanged reads the slider, echoes the value in the label and stores it.
  settings.fontSizeChanged();
  EXPECT_EQ(view.label.value, 23);
  EXPECT_EQ(store->integerForKey(fontSizeKey), 23);
}

// Each case picks both sides through the actions, then checks that exchange writes both names
// before both codes, calls the callback last, swaps the popups and prints the new left and right
// codes as one diagnostic line.
TEST_F(SettingsWindowTest, ExchangeSwapsNamesAndStoredCodes) {
  struct Case {
    std::string left, right;
    std::vector<std::string> writes;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"English",
       "German",
       {"right lang full=English", "left lang full=German", "left lang cod=de", "right lang cod=en",
        "(languages changed)"},
       "de en"},
      {"English",
       "English",
       {"right lang full=English", "left lang full=English", "left lang cod=en",
        "right lang cod=en", "(languages changed)"},
       "en en"},
      {"Chinese(Traditional)",
       "Russian",
       {"right lang full=Chinese(Traditional)", "left lang full=Russian", "left lang cod=ru",
        "right lang cod=zh", "(languages changed)"},
       "ru zh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left + " / " + c.right);
    // A fresh view and an empty diagnostic stream for each case; the store keeps the previous pair
    // until the picks overwrite it.
    view = FakeSettingsView{};
    out.str("");
    open();
    pick(view.left, c.left);
    settings.leftLanguageChosen();
    pick(view.right, c.right);
    settings.rightLanguageChosen();
    // Only the exchange's own writes are compared.
    store->log.clear();

    settings.exchangeLanguages();
    EXPECT_EQ(store->log, c.writes);
    EXPECT_EQ(view.left.titleOfSelectedItem(), c.right);
    EXPECT_EQ(view.right.titleOfSelectedItem(), c.left);
    EXPECT_EQ(out.str(), c.line + "\n");
  }
}

TEST_F(SettingsWindowTest, NoExchangeWhileTheSourceIsDetected) {
  open();
  pick(view.left, "Detect language");
  settings.leftLanguageChosen();
  pick(view.right, "German");
  settings.rightLanguageChosen();
  EXPECT_FALSE(LanguagePair::canExchange());
  store->log.clear();
  out.str("");

  // The target list has no Detect language, and exchanging is refused here: no writes, no
  // diagnostic line, both popups unchanged.
  settings.exchangeLanguages();
  EXPECT_TRUE(store->log.empty());
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(view.left.titleOfSelectedItem(), "Detect language");
  EXPECT_EQ(view.right.titleOfSelectedItem(), "German");

  pick(view.left, "French");
  settings.leftLanguageChosen();
  // Any real source language makes the pair exchangeable again.
  EXPECT_TRUE(LanguagePair::canExchange());
}

// "Start at login" lives in the autostart entry, not in the store.
TEST_F(SettingsWindowTest, StartAtLoginWritesAndRemovesTheAutostartEntry) {
  open();
  view.startAtLogin.on = true;
  settings.startAtLoginToggled();
  // Turning the box on writes the entry file at its path; turning it off deletes it, and the store
  // sees neither.
  EXPECT_TRUE(fs::is_regular_file(autostart.path()));
  view.startAtLogin.on = false;
  settings.startAtLoginToggled();
  EXPECT_FALSE(fs::exists(autostart.path()));
  EXPECT_TRUE(store->log.empty());
}

TEST_F(SettingsWindowTest, StartAtLoginShowsChangesMadeOutsideWhenTheWindowShows) {
  ASSERT_TRUE(autostart.setEnabled(true));
  open();
  EXPECT_TRUE(view.startAtLogin.on);
  ASSERT_TRUE(autostart.setEnabled(false));  // the desktop's session settings, say
  // viewWillAppear rereads the entry, so a change made while the window was hidden shows on its
  // next appearance.
  settings.viewWillAppear();
  EXPECT_FALSE(view.startAtLogin.on);
  ASSERT_TRUE(autostart.setEnabled(true));
  settings.viewWillAppear();
  EXPECT_TRUE(view.startAtLogin.on);
}

TEST_F(SettingsWindowTest, StartAtLoginThatCannotBeWrittenSwitchesBackOff) {
  // A plain file where the autostart directory belongs makes writing the entry fail.
  std::ofstream(config.path() / "autostart") << "a file where the directory should be";
  open();
  view.startAtLogin.on = true;
  testing::internal::CaptureStderr();
  settings.startAtLoginToggled();
  // The failure is reported on stderr and the box switches back off to match what is on disk.
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(view.startAtLogin.on);
}

// The settings window reaches the translator window through the store, and tells it of a
// new language pair as the program does.
class SettingsDriveTheWindowTest : public WindowTest {
 protected:
  // The controller may have been reset while Settings lives on; the callback then does nothing.
  void languagesChanged() {
    if (vc) vc->languagesChanged();
  }
  FakeSettingsView settingsView;
  ScratchDir config;
  AutostartEntry autostart{config.path() / "autostart.desktop", "/usr/bin/verbaloom"};
  // The callback stands in for the program's notice of a new pair to the translator window.
  Settings settings{settingsView, autostart, [this] { languagesChanged(); }};
};

TEST_F(SettingsDriveTheWindowTest, LanguageAndHotkeyChoicesReachTheTranslator) {
  launchedBeforeWith(false);
  store->setString(leftLanguageNameKey, "English");
  store->setString(rightLanguageNameKey, "German");
  load();
  settings.viewDidLoad();
  view.console = "word";

  settingsView.right.selectItemWithTitle("French");
  settings.rightLanguageChosen();
  // Choosing French on the right translates the console text once, with target fr.
  ASSERT_EQ(clients.calls.size(), 1u);
  EXPECT_EQ(clients.calls[0].rght, "fr");

  settingsView.flags.selectItemWithTitle(fnTitle);
  settings.hotkeyChosen();
  // Fn fires on one press and release, which these two transitions make.
  monitor.transition(kKeyFn);
  monitor.transition(kKeyFn);
  EXPECT_EQ(selection.requests, 1);

  settingsView.flags.selectItemWithTitle(noHotkeyTitle);
  settings.hotkeyChosen();
  // None removes the stored key, and the same transitions then request no selection.
  EXPECT_FALSE(store->objectForKey(hotkeyKey));
  monitor.transition(kKeyFn);
  monitor.transition(kKeyFn);
  EXPECT_EQ(selection.requests, 1);
}

// A new language pair, from either popup or the exchange, translates the window's text again
// at once whatever "copy trans" says: neither an old clipboard nor the old pair's answer
// (from the cache, or arriving late) takes its place, and Copy never copies it.
TEST_F(SettingsDriveTheWindowTest, ANewPairTranslatesTheCurrentTextAtOnce) {
  // Each case loads a fresh controller, translates the text under en>de, then changes the pair
  // through a new settings window and expects exactly one new request carrying the new pair.
  enum class Change { target, source, exchange };
  struct Case {
    const char* name;
    Change change;
    bool copyTrans;
    bool slow;  // the new answer takes its time
    std::string lft, rght;
  };
  const std::vector<Case> cases = {
      {"target", Change::target, false, false, "en", "fr"},
      {"target, copy trans", Change::target, true, false, "en", "fr"},
      {"source", Change::source, false, false, "fr", "de"},
      {"source, copy trans", Change::source, true, true, "fr", "de"},
      {"exchange", Change::exchange, false, true, "de", "en"},
      {"exchange, copy trans", Change::exchange, true, false, "de", "en"},
  };
  // Answers echo the text and the pair, so the shown result tells which pair it came from.
  clients.answer = [](const ClientRecorder::Call& c) { return c.str + " " + c.lft + ">" + c.rght; };
  const std::string text = "the cat sleeps";
  const std::string sent = "the%20cat%20sleeps";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clients.calls.clear();
    // Answers arrive synchronously during setup; slow cases hold the new answer until finish.
    runner.immediate = true;
    pasteboard.copy("copied before");  // on the clipboard, but no new copy
    launchedBeforeWith(c.copyTrans);
    store->setString(leftLanguageNameKey, "English");
    store->setString(rightLanguageNameKey, "German");
    load();
    FakeSettingsView prefsView;  // a settings window opened for this case
    Settings prefs(prefsView, autostart, [this] { languagesChanged(); });
    prefs.viewDidLoad();

    view.segment = 1;  // Microsoft: no back-off in the way
    vc->serviceChosen();
    view.console = text;
    center.post(AppNotification::controlTextDidChange);
    // Half a second after the text change the typed text is sent and its en>de answer shown.
    clock.advance(0.5);
    ASSERT_EQ(view.result, sent + " en>de");

    runner.immediate = !c.slow;
    switch (c.change) {
      case Change::target:
        prefsView.right.selectItemWithTitle("French");
        prefs.rightLanguageChosen();
        break;
      case Change::source:
        prefsView.left.selectItemWithTitle("French");
        prefs.leftLanguageChosen();
        break;
      case Change::exchange:
        prefs.exchangeLanguages();
        break;
    }
    ASSERT_EQ(clients.calls.size(), 2u);
    EXPECT_EQ(clients.calls[1].client, "mcrsf");
    EXPECT_EQ(clients.calls[1].str, sent);
    // A source change gives French to German; the exchange gives German to English.
    EXPECT_EQ((std::pair{clients.calls[1].lft, clients.calls[1].rght}), (std::pair{c.lft, c.rght}));
    const std::string fresh = sent + " " + c.lft + ">" + c.rght;
    // While the new answer is pending, Enter and Copy must not bring back the en>de answer from
    // the cache or put it on the clipboard.
    if (c.slow) {
      vc->consoleEntered();
      vc->copyResult();
      clock.advance(0.2);
      EXPECT_NE(view.result, sent + " en>de");
      EXPECT_NE(pasteboard.content, sent + " en>de");
      // Releases the held answer.
      runner.finish(0);
    }
    EXPECT_EQ(view.result, fresh);
    clock.advance(1);  // a tick of the clipboard watch, when it runs, changes nothing
    // Enter with the same text and pair is answered from the cache, so no third request goes out.
    vc->consoleEntered();
    EXPECT_EQ(view.result, fresh);
    EXPECT_EQ(clients.calls.size(), 2u);
    vc->copyResult();
    EXPECT_EQ(pasteboard.content, fresh);
  }
}

}  // namespace
}  // namespace verbaloom::test
