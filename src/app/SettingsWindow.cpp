#include "app/SettingsWindow.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <utility>

#include "app/HistorySettingsSection.h"
#include "platform/DesktopSession.h"
#include "platform/qt/QtSettingsView.h"
#include "settings/Constants.h"
#include "settings/Defaults.h"
#include "settings/Settings.h"
#include "speech/SpeechRate.h"
#include "ui_SettingsWindow.h"
#include "window/TapMonitor.h"

namespace verbaloom {

SettingsWindow::SettingsWindow(DesktopSession* session, std::function<void()> languagesChanged,
                               std::function<void()> clearHistory)
    : session_(session), ui_(std::make_unique<Ui::SettingsWindow>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  ui_->setupUi(this);
  view_ = std::make_unique<QtSettingsView>(QtSettingsView::Outlets{
      ui_->selFlagPupBtn, ui_->lftLangPupBtn, ui_->rgtLangPupBtn, ui_->fontSzeLbl, ui_->fontSizeSl,
      ui_->autoCopyTrans, ui_->alwaysTopBox, ui_->startAtLoginBox});
  autostart_ = std::make_unique<AutostartEntry>(
      AutostartEntry::userFile(), QCoreApplication::applicationFilePath().toStdString());
  controller_ = std::make_unique<Settings>(*view_, *autostart_, std::move(languagesChanged));
  controller_->viewDidLoad();

  // Only the user's own choices reach the actions: the view sets controls silently.
  Settings& settings = *controller_;
  connect(ui_->selFlagPupBtn, &QComboBox::activated, this, [this, &settings] {
    settings.hotkeyChosen();
    showFnNote();
    showDesktop();  // the line to bind names the chosen key
  });
  connect(ui_->lftLangPupBtn, &QComboBox::activated, this,
          [&settings] { settings.leftLanguageChosen(); });
  connect(ui_->rgtLangPupBtn, &QComboBox::activated, this,
          [&settings] { settings.rightLanguageChosen(); });
  connect(ui_->refreshLangBtn, &QPushButton::clicked, this,
          [&settings] { settings.exchangeLanguages(); });
  connect(ui_->fontSizeSl, &QSlider::valueChanged, this,
          [&settings] { settings.fontSizeChanged(); });
  connect(ui_->alwaysTopBox, &QCheckBox::clicked, this,
          [&settings] { settings.alwaysOnTopToggled(); });
  connect(ui_->autoCopyTrans, &QCheckBox::clicked, this,
          [&settings] { settings.watchClipboardToggled(); });
  connect(ui_->startAtLoginBox, &QCheckBox::clicked, this,
          [&settings] { settings.startAtLoginToggled(); });
  showFnNote();

  ui_->copyFallbackBox->setChecked(standardDefaults().boolForKey(copyShortcutFallbackKey));
  connect(ui_->copyFallbackBox, &QCheckBox::clicked, this, [this] {
    standardDefaults().setBool(copyShortcutFallbackKey, ui_->copyFallbackBox->isChecked());
  });
  showSpeechRate();
  showDesktop();
  connect(ui_->hotkeyOfferBtn, &QPushButton::clicked, this, [this] {
    // The session tells when its status changes; until then the button is not offered twice.
    ui_->hotkeyOfferBtn->setEnabled(false);
    if (offer_) offer_();
  });
  if (session_ != nullptr)
    session_->watchHotkeyStatus([this] {
      ui_->hotkeyOfferBtn->setEnabled(true);
      showDesktop();
    });
  history_ = std::make_unique<HistorySettingsSection>(
      HistorySettingsSection::Controls{this, ui_->keepHistoryBox, ui_->historyPlaceLbl,
                                       ui_->forgetHistoryBox},
      std::move(clearHistory));
  followAlwaysOnTop();
  ui_->refreshLangBtn->setEnabled(LanguagePair::canExchange());
  // The translator window changes the pair too, and "Always on top" applies here as well.
  storeObserver_ = standardDefaults().addObserver([this] {
    controller_->languagesStored();
    ui_->refreshLangBtn->setEnabled(LanguagePair::canExchange());
    followAlwaysOnTop();
  });
}

// Above the translator window when that floats, else it would open under it.
void SettingsWindow::followAlwaysOnTop() {
  const bool floating = standardDefaults().boolForKey(alwaysOnTopKey);
  if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == floating) return;
  const Qt::WindowFlags flags = windowFlags().setFlag(Qt::WindowStaysOnTopHint, floating);
  if (QWindow* handle = windowHandle()) {
    // setWindowFlags() would re-create and so unmap a shown window.
    overrideWindowFlags(flags);
    handle->setFlags(flags);
  } else {
    setWindowFlags(flags);
  }
}

void SettingsWindow::keyPressEvent(QKeyEvent* event) {
  // Escape closes the window only when no control took it: an open list closes itself.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    close();
    return;
  }
  QWidget::keyPressEvent(event);
}

namespace {
// The speeds in the reading speed box's order.
constexpr std::array rates{SpeechRate::slower, SpeechRate::normal, SpeechRate::faster};
}  // namespace

void SettingsWindow::showSpeechRate() {
  const SpeechRate stored = storedSpeechRate(standardDefaults());
  ui_->speechRateBox->setCurrentIndex(
      static_cast<int>(std::find(rates.begin(), rates.end(), stored) - rates.begin()));
  connect(ui_->speechRateBox, &QComboBox::activated, this, [](int index) {
    if (index < 0 || index >= static_cast<int>(rates.size())) return;
    standardDefaults().setString(speechRateKey,
                                 std::string(rawValue(rates[static_cast<std::size_t>(index)])));
  });
}

// Which desktop session runs, and in one line what the hotkey can do there: active, the
// one thing the user must do for it, or why it cannot work.
void SettingsWindow::showDesktop() {
  if (session_ == nullptr) {
    ui_->desktopLbl->setText(QStringLiteral("Desktop: starting"));
    ui_->hotkeyOfferBtn->hide();
    return;
  }
  QString text = QStringLiteral("Desktop: %1").arg(QString::fromStdString(session_->name()));
  HotkeyStatus status = session_->hotkeyStatus();
  const QString detail = QString::fromStdString(status.detail);
  switch (status.state) {
    case HotkeyStatus::State::active:
      text += detail.isEmpty() ? QStringLiteral("\nHotkey: active")
                               : QStringLiteral("\nHotkey: active, %1").arg(detail);
      break;
    case HotkeyStatus::State::needsAction:
      text += QStringLiteral("\nFor the hotkey, %1").arg(detail);
      break;
    case HotkeyStatus::State::instruction:
      text += QStringLiteral("\n%1").arg(detail);
      break;
    case HotkeyStatus::State::unavailable:
      text += QStringLiteral("\nHotkey unavailable: %1").arg(detail);
      break;
  }
  ui_->desktopLbl->setText(text);
  offer_ = std::move(status.offer.accept);
  ui_->hotkeyOfferBtn->setText(QString::fromStdString(status.offer.label));
  ui_->hotkeyOfferBtn->setVisible(offer_ && !status.offer.label.empty());
}

// Choosing Fn on a keyboard that never sends it would leave the hotkey silently dead.
void SettingsWindow::showFnNote() {
  const bool fnChosen = ui_->selFlagPupBtn->currentText() == QString::fromStdString(fnTitle);
  const bool shown = fnChosen && session_ != nullptr && !session_->fnKeyReachable();
  // Remembered before the note shows: the layout may grow the window by itself.
  if (shown && !ui_->fnNoteLbl->isVisibleTo(this) && isVisible()) heightBeforeNote_ = height();
  ui_->fnNoteLbl->setVisible(shown);
  // The note wraps at the window's width; a shown window grows to show all of its lines
  // (a window not shown yet is sized for them when it shows).
  if (!isVisible()) return;
  QLayout* grid = layout();
  grid->activate();
  const int needed =
      grid->hasHeightForWidth() ? grid->totalHeightForWidth(width()) : sizeHint().height();
  if (height() < needed) {
    resize(width(), needed);
  } else if (heightBeforeNote_ && !shown) {
    // The lines it grew for are gone: back to the height it had, or what it needs now.
    resize(width(), std::max(*heightBeforeNote_, needed));
    heightBeforeNote_.reset();
  }
}

// An open window that is shown or brought forward again rereads the autostart entry.
bool SettingsWindow::event(QEvent* event) {
  if (controller_ && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
    controller_->viewWillAppear();
  return QWidget::event(event);
}

SettingsWindow::~SettingsWindow() {
  if (session_ != nullptr) session_->watchHotkeyStatus({});
}

}  // namespace verbaloom
