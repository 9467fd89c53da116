/*
 * Tests the Qt windows and the Qt main loop: a TranslatorWindow driven through a QtTranslatorView
 * built over its outlets, a SettingsWindow reading and writing a MemoryDefaults store installed as
 * the standard defaults, and QtMainLoop's posting from worker threads. QTest key and mouse events
 * stand for the user, and calls on the view stand for the program; several tests count textEdited
 * and idClicked to check that only the user's actions raise them. Widgets are looked up by object
 * name through outlet(), which also checks that each one's accessible name matches.
 * SettingsWindowTest seeds a store before each test, counts the store's writes through an
 * observer, and installs an empty store again afterwards.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "EventLoop.h"
#include "platform/qt/ConsoleField.h"
#include "platform/qt/QtMainLoop.h"

#include "app/SettingsWindow.h"
#include "app/TranslatorWindow.h"
#include "platform/DesktopSession.h"
#include "settings/Constants.h"
#include "settings/MemoryDefaults.h"
#include "speech/SpeechRate.h"

namespace verbaloom {
namespace {

// Finds a child by object name and records a failure if it is absent or its accessible name
// differs; it still returns null when absent, so callers check the pointer before using it.
template <typename W = QWidget>
W* outlet(QWidget& window, const char* name) {
  auto* widget = window.findChild<W*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  if (widget != nullptr) {
    EXPECT_EQ(widget->accessibleName(), QString::fromLatin1(name));
  }
  return widget;
}

// A WindowDelegate that counts windowWillClose calls.
struct CloseRecorder : WindowDelegate {
  int closes = 0;
  void windowWillClose() override { ++closes; }
};

TEST(TranslatorWindow, OutletsAreNamedAndSegmentsKeepTheirOrder) {
  TranslatorWindow window;
  QtTranslatorView view(window.outlets());
  for (const char* name : {"servSegm", "consoleFld", "txtVw", "copyBtn", "sourceLanguagePopup",
                           "swapLanguagesButton", "targetLanguagePopup"})
    outlet(window, name);

  // The first segment is expected to be selected before any click.
  EXPECT_EQ(view.selectedSegment(), 0);
  const char* segments[] = {"servSegmGoogle", "servSegmMicrosoft", "servSegmYandex",
                            "servSegmPromt", "servSegmOffline"};
  // The order is scrambled and never clicks the segment already selected (0 is selected at the
  // start and is clicked last, after 1), so each check shows a change made by that click.
  for (int index : {2, 4, 3, 1, 0}) {
    auto* button = window.findChild<QAbstractButton*>(QString::fromLatin1(segments[index]));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(view.selectedSegment(), index) << segments[index];
  }
}

TEST(TranslatorWindow, ConsoleFieldGetsItsClearButtonWhenLoadingFinishes) {
  TranslatorWindow window;
  auto* field = outlet<ConsoleField>(window, "consoleFld");
  ASSERT_NE(field, nullptr);
  // The clear button is expected only after finishLoading.
  EXPECT_FALSE(field->isClearButtonEnabled());
  window.finishLoading();
  ASSERT_TRUE(field->isClearButtonEnabled());
  window.show();
  // The clear button is looked up by its object name as a child of the field.
  auto* clear = field->findChild<QAbstractButton*>(QStringLiteral("clearButton"));
  ASSERT_NE(clear, nullptr);
  EXPECT_FALSE(clear->isVisible());  // nothing to clear yet
  int edits = 0;
  QObject::connect(field, &ConsoleField::textEdited, [&edits] { ++edits; });
  QTest::keyClicks(field, "text");
  ASSERT_TRUE(clear->isVisible());
  // Reset after typing so the count holds only what the clear click raised: exactly one
  // textEdited, as one typed change would.
  edits = 0;
  clear->click();
  EXPECT_EQ(field->text(), QString());
  EXPECT_EQ(edits, 1);  // the user's edit, as typing is
  EXPECT_FALSE(clear->isVisible());
}

// Return asks for the translation, Shift+Return starts a line; the field grows with its
// lines up to a limit and then scrolls.
TEST(TranslatorWindow, ConsoleFieldTakesSeveralLinesAndGrowsUpToItsLimit) {
  TranslatorWindow window;
  auto* field = outlet<ConsoleField>(window, "consoleFld");
  ASSERT_NE(field, nullptr);
  window.show();
  int returns = 0;
  int edits = 0;
  QObject::connect(field, &ConsoleField::returnPressed, [&returns] { ++returns; });
  QObject::connect(field, &ConsoleField::textEdited, [&edits] { ++edits; });
  // The height of one line, the baseline for the growth checks below.
  const int oneLine = field->sizeHint().height();

  QTest::keyClicks(field, "one");
  // Shift+Return inserts a line break without raising returnPressed.
  QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
  QTest::keyClicks(field, "two");
  EXPECT_EQ(returns, 0);
  EXPECT_EQ(field->text(), QStringLiteral("one\ntwo"));
  const int twoLines = field->sizeHint().height();
  EXPECT_GT(twoLines, oneLine);
  // Return and keypad Enter each raise returnPressed once and leave the text as it was.
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(returns, 2);
  EXPECT_EQ(field->text(), QStringLiteral("one\ntwo"));  // Return adds no line
  EXPECT_GT(edits, 0);

  // The program's text is no edit, and a long one grows the field only to its limit.
  edits = 0;
  // setText raises no textEdited; six lines are expected to be taller than two.
  field->setText(QStringLiteral("1\n2\n3\n4\n5\n6"));
  const int most = field->sizeHint().height();
  EXPECT_GT(most, twoLines);
  // Forty lines give the same height as six, so the limit lies at or below the height of six
  // lines.
  field->setText(QString(QStringLiteral("line\n")).repeated(40));
  EXPECT_EQ(field->sizeHint().height(), most);
  field->setText(QStringLiteral("short"));
  // Short text shrinks the field back to the one-line height.
  EXPECT_EQ(field->sizeHint().height(), oneLine);
  EXPECT_EQ(edits, 0);
}

// A text of a megabyte without a line break is shown in lines (laid out in one piece it
// would hold the interface thread for half a second) but handed on as it was given.
TEST(TranslatorWindow, ConsoleFieldHandsOnALongLineWholeUntilTheUserEditsIt) {
  TranslatorWindow window;
  QtTranslatorView view(window.outlets());
  auto* field = outlet<ConsoleField>(window, "consoleFld");
  ASSERT_NE(field, nullptr);
  std::string words;
  while (words.size() < (1u << 20)) words += "w\u00f6rter ";
  view.setConsoleText(words);
  // The text is handed back byte for byte although the field holds it split into more than 100
  // blocks.
  EXPECT_EQ(view.consoleText(), words);
  EXPECT_GT(field->blockCount(), 100);
  field->moveCursor(QTextCursor::End);
  // After the user types, consoleText comes from the field's own contents, which end with the
  // typed x and contain the inserted breaks.
  QTest::keyClicks(field, "x");
  const std::string edited = view.consoleText();
  EXPECT_EQ(edited.back(), 'x');
  EXPECT_NE(edited.find('\n'), std::string::npos);  // now the field's own text
  // A later text from the program replaces the edited one and is handed back and shown as given.
  view.setConsoleText("short");
  EXPECT_EQ(view.consoleText(), "short");
  EXPECT_EQ(field->toPlainText(), QStringLiteral("short"));
}

TEST(TranslatorWindow, CloseGoesToTheDelegateAndFloatingKeepsTheWindowShown) {
  TranslatorWindow window;
  QtTranslatorView view(window.outlets());
  window.show();
  CloseRecorder recorder;
  view.setWindowDelegate(&recorder);
  // Closing is expected to reach the delegate exactly once.
  window.close();
  EXPECT_EQ(recorder.closes, 1);

  // In Qt, setWindowFlags on a shown widget hides it, so visibility is checked after each change
  // of floating.
  view.setFloating(true);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.isVisible());
  view.setFloating(false);
  EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_TRUE(window.isVisible());
}

TEST(TranslatorWindow, AVeryLongLineIsShownInParagraphsButHandedOnWhole) {
  TranslatorWindow window;
  QtTranslatorView view(window.outlets());
  auto* txtVw = window.findChild<QPlainTextEdit*>(QStringLiteral("txtVw"));
  ASSERT_NE(txtVw, nullptr);
  struct Case {
    const char* label;
    std::string text;
  };
  std::string words;
  while (words.size() < (1u << 20)) words += "w\u00f6rter ";
  const Case cases[] = {
      {"a megabyte of words on one line", words},
      {"a long run without blanks", std::string(100'000, 'x')},
      {"a long run of letters beyond the basic plane",
       [] {
         std::string s;
         for (int i = 0; i < 40'000; ++i) s += "\U0001D400";
         return s;
       }()},
  };
  for (const Case& c : cases) {
    view.setResultText(c.text);
    EXPECT_EQ(view.resultText(), c.text) << c.label;
    // More than ten blocks shows that the long text was split for display.
    EXPECT_GT(txtVw->document()->blockCount(), 10) << c.label;
    // Only line breaks differ: blanks became breaks, or breaks came between characters.
    QString shown = txtVw->toPlainText();
    QString given = QString::fromStdString(c.text);
    shown.replace(QLatin1Char('\n'), QString());
    given.replace(QLatin1Char(' '), QString());
    shown.replace(QLatin1Char(' '), QString());
    EXPECT_EQ(shown, given) << c.label;
  }
  // A short text is shown unchanged.
  view.setResultText("short text");
  EXPECT_EQ(txtVw->toPlainText(), QStringLiteral("short text"));
}

TEST(TranslatorWindow, BusyAndFailureAreStyledToldAndOfferTheirActions) {
  TranslatorWindow window;
  QtTranslatorView view(window.outlets());
  window.show();
  auto* txtVw = window.findChild<QPlainTextEdit*>(QStringLiteral("txtVw"));
  auto* bar = window.findChild<QWidget*>(QStringLiteral("failureBar"));
  auto* googlePage = window.findChild<QWidget*>(QStringLiteral("googlePageBtn"));
  auto* busyBar = window.findChild<QWidget*>(QStringLiteral("busyBar"));
  auto* retry = window.findChild<QWidget*>(QStringLiteral("retryBtn"));
  ASSERT_TRUE(txtVw && bar && googlePage && busyBar && retry);
  // The normal text colour, taken before any busy or failure state, for comparison at the end.
  const QColor normal = txtVw->palette().color(QPalette::Text);

  // For both values: the busy text is shown and set as the accessible description, drawn in the
  // placeholder colour, the failure bar is hidden, and the busy bar shows only when the work can
  // be cancelled.
  for (bool cancellable : {true, false}) {
    view.showBusy("Translating\u2026", cancellable);
    EXPECT_EQ(txtVw->toPlainText(), QStringLiteral("Translating\u2026"));
    EXPECT_EQ(txtVw->accessibleDescription(), QStringLiteral("Translating\u2026"));
    EXPECT_EQ(txtVw->palette().color(QPalette::Text),
              txtVw->palette().color(QPalette::PlaceholderText));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(busyBar->isVisible(), cancellable);
  }
  // A cancellable busy state is shown first so the failure checks see the busy bar go away.
  view.showBusy("Translating\u2026", true);

  // All four combinations of retry and page offers, each expected to show the failure bar with
  // exactly the offered buttons and a colour other than the normal one.
  for (bool offerRetry : {true, false}) {
    for (bool offerPage : {true, false}) {
      view.showFailure("Cannot reach Google. Check the network connection.", offerRetry, offerPage);
      EXPECT_TRUE(bar->isVisible());
      EXPECT_FALSE(busyBar->isVisible());
      EXPECT_EQ(retry->isVisible(), offerRetry);
      EXPECT_EQ(googlePage->isVisible(), offerPage);
      EXPECT_NE(txtVw->palette().color(QPalette::Text), normal);
    }
  }

  // A result ends the failure: the bar hides and the normal colour returns.
  view.setResultText("Hallo");
  EXPECT_FALSE(bar->isVisible());
  EXPECT_EQ(txtVw->palette().color(QPalette::Text), normal);
  EXPECT_EQ(view.resultText(), "Hallo");
}

TEST(TranslatorWindow, TheProgramSetsTextSegmentAndCopyTitleWithoutActingAsTheUser) {
  TranslatorWindow window;
  QtTranslatorView view(window.outlets());
  auto* console = outlet<ConsoleField>(window, "consoleFld");
  auto* copy = outlet<QPushButton>(window, "copyBtn");
  // The segment buttons' group; idClicked counts clicks, which programmatic selection must not
  // raise.
  QButtonGroup* group = window.outlets().servSegm;
  ASSERT_TRUE(console && copy && group);
  int edits = 0;
  int clicks = 0;
  QObject::connect(console, &ConsoleField::textEdited, [&edits] { ++edits; });
  QObject::connect(group, &QButtonGroup::idClicked, [&clicks] { ++clicks; });

  view.setConsoleText("handed over");
  EXPECT_EQ(view.consoleText(), "handed over");
  view.selectSegment(3);
  EXPECT_EQ(view.selectedSegment(), 3);
  // There are five segments, so index 9 is ignored.
  view.selectSegment(9);  // no such segment: nothing changes
  EXPECT_EQ(view.selectedSegment(), 3);
  EXPECT_EQ(edits, 0);
  EXPECT_EQ(clicks, 0);

  // Changing the button's title is expected to leave its shortcut as it was.
  const QKeySequence shortcut = copy->shortcut();
  ASSERT_FALSE(shortcut.isEmpty());
  view.showCopied(true);
  EXPECT_EQ(copy->text(), QStringLiteral("Copied"));
  EXPECT_EQ(copy->shortcut(), shortcut);
  view.showCopied(false);
  EXPECT_EQ(copy->text(), QStringLiteral("Copy"));
  EXPECT_EQ(copy->shortcut(), shortcut);
}

TEST(QtMainLoop, TasksPostedFromWorkersRunOnTheInterfaceThread) {
  QtMainLoop loop;
  std::vector<std::thread::id> ranOn;
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    workers.emplace_back(
        [&loop, &ranOn] { loop.post([&ranOn] { ranOn.push_back(std::this_thread::get_id()); }); });
  }
  for (auto& w : workers) w.join();
  // ASSERT so the thread checks run only once all four tasks have run.
  ASSERT_TRUE(test::runUntil([&] { return ranOn.size() == 4; }));
  // Each task ran on the test's own thread, the one running the loop.
  for (const auto& id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(TranslatorWindow, ResultFollowsTheDirectionOfItsText) {
  TranslatorWindow window;
  QtTranslatorView view(window.outlets());
  auto* result = outlet<QPlainTextEdit>(window, "txtVw");
  ASSERT_NE(result, nullptr);
  // A right-to-left script aligns right, Latin aligns left, mixed text follows its first letters,
  // and empty text aligns left.
  const std::pair<const char*, Qt::Alignment> cases[] = {
      {"مرحبا بالعالم", Qt::AlignRight},
      {"Hello world", Qt::AlignLeft},
      {"שלום\nworld", Qt::AlignRight},  // the first letters decide
      {"", Qt::AlignLeft},
  };
  for (const auto& [text, side] : cases) {
    SCOPED_TRACE(text);
    view.setResultText(text);
    EXPECT_EQ(view.resultText(), text);
    // Both the document's default option and the first block's own format must carry the
    // alignment.
    const QTextOption option = result->document()->defaultTextOption();
    EXPECT_EQ(option.alignment() & (Qt::AlignLeft | Qt::AlignRight), side);
    EXPECT_EQ(result->document()->firstBlock().blockFormat().alignment() &
                  (Qt::AlignLeft | Qt::AlignRight),
              side);
  }
}

class SettingsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store_ = std::make_shared<MemoryDefaults>();
    store_->setInteger(fontSizeKey, 20);
    store_->setBool(watchClipboardKey, true);
    store_->setString(leftLanguageNameKey, "German");
    store_->setString(leftLanguageCodeKey, "de");
    store_->setString(rightLanguageNameKey, "English");
    store_->setString(rightLanguageCodeKey, "en");
    setStandardDefaults(store_);
    // The observer is added after the seeding, so writes_ counts only writes made by the window.
    observer_ = store_->addObserver([this] { ++writes_; });
    // The window gets no desktop session and a callback that counts language changes.
    window_ = std::make_unique<SettingsWindow>(nullptr, [this] { ++languageChanges_; });
  }
  void TearDown() override {
    // The window is destroyed before the observer, and the empty store installed last.
    window_.reset();
    observer_.reset();
    setStandardDefaults(std::make_shared<MemoryDefaults>());
  }

  std::shared_ptr<MemoryDefaults> store_;
  ObserverHandle observer_;
  int writes_ = 0;
  int languageChanges_ = 0;
  std::unique_ptr<SettingsWindow> window_;
};

// A desktop whose helper is off until the user takes the window's offer to switch it on.
class SwitchableSession final : public DesktopSession {
 public:
  std::string name() const override { return "Test desktop"; }
  // Reports active once `on` is set; until then an instruction with an offer whose action counts
  // acceptances and changes nothing else.
  HotkeyStatus hotkeyStatus() override {
    if (on) return {HotkeyStatus::State::active, ""};
    return {HotkeyStatus::State::instruction, "Switch on the helper", {"Switch on", [this] {
                                                                         ++accepted;
                                                                       }}};
  }
  // Keeps the callback so the test can play the desktop reporting a change.
  void watchHotkeyStatus(std::function<void()> changed) override { watcher = std::move(changed); }

  bool on = false;
  int accepted = 0;
  std::function<void()> watcher;
};

TEST_F(SettingsWindowTest, TheHotkeysLineOffersWhatTheProgramCanDoAndFollowsTheDesktop) {
  SwitchableSession session;
  // Replaces the fixture's window with one on this session.
  window_ = std::make_unique<SettingsWindow>(&session);
  // A label is read out by its text: it has no accessible name of its own.
  auto* line = window_->findChild<QLabel*>(QStringLiteral("desktopLbl"));
  ASSERT_NE(line, nullptr);
  auto* button = outlet<QPushButton>(*window_, "hotkeyOfferBtn");
  // The line shows the desktop's name, then the status text on a second line.
  EXPECT_EQ(line->text(), QStringLiteral("Desktop: Test desktop\nSwitch on the helper"));
  EXPECT_TRUE(button->isVisibleTo(window_.get()));
  EXPECT_EQ(button->text(), QStringLiteral("Switch on"));

  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(session.accepted, 1);
  // Not offered twice while the desktop has not answered.
  EXPECT_FALSE(button->isEnabled());
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(session.accepted, 1);

  session.on = true;
  ASSERT_TRUE(session.watcher);
  // Calling the watcher plays the desktop's news; the window is expected to read the status again
  // and hide the offer.
  session.watcher();
  EXPECT_EQ(line->text(), QStringLiteral("Desktop: Test desktop\nHotkey: active"));
  EXPECT_FALSE(button->isVisibleTo(window_.get()));

  // A closed window is told nothing more.
  window_.reset();
  // Destroying the window is expected to leave the session's callback empty.
  EXPECT_FALSE(session.watcher);
}

// Building the window shows the seeded values without a single write; the right popup lists 64
// languages and the flag popup 5 entries.
TEST_F(SettingsWindowTest, ShowsTheStoreWithoutWritingIt) {
  EXPECT_EQ(writes_, 0);
  EXPECT_EQ(outlet<QSlider>(*window_, "fontSizeSl")->value(), 20);
  EXPECT_EQ(outlet<QLabel>(*window_, "fontSzeLbl")->text(), QStringLiteral("20"));
  EXPECT_EQ(outlet<QComboBox>(*window_, "lftLangPupBtn")->currentText(), QStringLiteral("German"));
  EXPECT_EQ(outlet<QComboBox>(*window_, "rgtLangPupBtn")->count(), 64);
  EXPECT_EQ(outlet<QComboBox>(*window_, "selFlagPupBtn")->count(), 5);
  EXPECT_TRUE(outlet<QCheckBox>(*window_, "autoCopyTrans")->isChecked());
  EXPECT_FALSE(outlet<QCheckBox>(*window_, "alwaysTopBox")->isChecked());
}

TEST_F(SettingsWindowTest, EachUserChoiceIsStored) {
  // The Right key moves the slider one step, 20 to 21, stored and shown in the label.
  QTest::keyClick(outlet(*window_, "fontSizeSl"), Qt::Key_Right);
  EXPECT_EQ(store_->integerForKey(fontSizeKey), 21);
  EXPECT_EQ(outlet<QLabel>(*window_, "fontSzeLbl")->text(), QStringLiteral("21"));

  QTest::mouseClick(outlet(*window_, "alwaysTopBox"), Qt::LeftButton);
  EXPECT_TRUE(store_->boolForKey(alwaysOnTopKey));
  QTest::mouseClick(outlet(*window_, "autoCopyTrans"), Qt::LeftButton);
  EXPECT_FALSE(store_->boolForKey(watchClipboardKey));

  auto* right = outlet<QComboBox>(*window_, "rgtLangPupBtn");
  // The Down key picks the next language; its name and code are stored and the language callback
  // runs once.
  QTest::keyClick(right, Qt::Key_Down);
  EXPECT_EQ(store_->stringForKey(rightLanguageNameKey), right->currentText().toStdString());
  EXPECT_NE(store_->stringForKey(rightLanguageNameKey), "English");
  EXPECT_EQ(languageChanges_, 1);
  const auto chosen = store_->stringForKey(rightLanguageCodeKey);

  // The refresh button swaps the sides: the left takes the chosen right code, the right takes
  // German, "de", and the callback runs a second time.
  QTest::mouseClick(outlet(*window_, "refreshLangBtn"), Qt::LeftButton);
  EXPECT_EQ(store_->stringForKey(leftLanguageCodeKey), chosen);
  EXPECT_EQ(store_->stringForKey(rightLanguageCodeKey), "de");
  EXPECT_EQ(store_->stringForKey(rightLanguageNameKey), "German");
  EXPECT_EQ(languageChanges_, 2);
}

TEST_F(SettingsWindowTest, ReadingSpeedShowsAndStoresTheChoice) {
  auto* speed = outlet<QComboBox>(*window_, "speechRateBox");
  // Absent: normal, and nothing written for showing it.
  EXPECT_EQ(speed->currentText(), QStringLiteral("Normal"));
  EXPECT_EQ(writes_, 0);
  // From Normal, Down gives faster and two Ups give slower, so the list runs Slower, Normal,
  // Faster.
  QTest::keyClick(speed, Qt::Key_Down);
  EXPECT_EQ(store_->stringForKey(speechRateKey), "faster");
  QTest::keyClick(speed, Qt::Key_Up);
  QTest::keyClick(speed, Qt::Key_Up);
  EXPECT_EQ(store_->stringForKey(speechRateKey), "slower");

  store_->setString(speechRateKey, "faster");
  // A new window, with no session, shows the stored "faster" as "Faster".
  window_ = std::make_unique<SettingsWindow>();
  EXPECT_EQ(outlet<QComboBox>(*window_, "speechRateBox")->currentText(), QStringLiteral("Faster"));
}

}  // namespace
}  // namespace verbaloom
