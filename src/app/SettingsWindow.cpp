#include "app/SettingsWindow.h"

#include <QCoreApplication>
#include <QShortcut>
#include <algorithm>
#include <array>

#include "platform/Backend.h"
#include "platform/qt/QtSettingsView.h"
#include "settings/Constants.h"
#include "settings/Defaults.h"
#include "settings/Settings.h"
#include "speech/SpeechRate.h"
#include "ui_SettingsWindow.h"
#include "window/TapMonitor.h"

namespace verbaloom {

SettingsWindow::SettingsWindow() : ui_(std::make_unique<Ui::SettingsWindow>()) {
  setAttribute(Qt::WA_DeleteOnClose);
  ui_->setupUi(this);
  view_ = std::make_unique<QtSettingsView>(QtSettingsView::Outlets{
      ui_->selFlagPupBtn, ui_->lftLangPupBtn, ui_->rgtLangPupBtn, ui_->fontSzeLbl, ui_->fontSizeSl,
      ui_->autoCopyTrans, ui_->alwaysTopBox, ui_->startAtLoginBox});
  autostart_ = std::make_unique<AutostartEntry>(
      AutostartEntry::userFile(), QCoreApplication::applicationFilePath().toStdString());
  controller_ = std::make_unique<Settings>(*view_, *autostart_);
  controller_->viewDidLoad();

  // Only the user's own choices reach the actions: the view sets controls silently.
  Settings& settings = *controller_;
  connect(ui_->selFlagPupBtn, &QComboBox::activated, this, [this, &settings] {
    settings.selShortHotkey();
    showFnNote();
  });
  connect(ui_->lftLangPupBtn, &QComboBox::activated, this, [&settings] { settings.lftLangSel(); });
  connect(ui_->rgtLangPupBtn, &QComboBox::activated, this, [&settings] { settings.rgtLangSel(); });
  connect(ui_->refreshLangBtn, &QPushButton::clicked, this,
          [&settings] { settings.refreshLang(); });
  connect(ui_->fontSizeSl, &QSlider::valueChanged, this, [&settings] { settings.setFontSize(); });
  connect(ui_->alwaysTopBox, &QCheckBox::clicked, this, [&settings] { settings.setAlwaysTop(); });
  connect(ui_->autoCopyTrans, &QCheckBox::clicked, this, [&settings] { settings.autoTrans(); });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  connect(ui_->startAtLoginBox, &QCheckBox::clicked, this,
          [&settings] { settings.startAtLogin(); });
  showFnNote();

  ui_->copyFallbackBox->setChecked(standardDefaults().boolForKey(copyWithCtrlC));
  connect(ui_->copyFallbackBox, &QCheckBox::clicked, this,
          [this] { standardDefaults().setBool(copyWithCtrlC, ui_->copyFallbackBox->isChecked()); });
  showSpeechRate();
  showDesktop();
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
    standardDefaults().setString(speech_rate,
                                 std::string(rawValue(rates[static_cast<std::size_t>(index)])));
  });
}

// Which desktop backend runs, and where the hotkey needs the user's own binding, the line
// for the desktop's shortcut settings.
void SettingsWindow::showDesktop() {
  QString text = QStringLiteral("Desktop: %1").arg(QString::fromStdString(backendName()));
  if (hotkeyNeedsDesktopBinding()) {
    const std::string title = standardDefaults().stringForKey(ShortHotkeys).value_or(shift);
    std::string_view key = modifierName(hotkeyCode(title));
    if (key.empty()) key = "Shift_L";
    text += QStringLiteral(
                "\nFor the hotkey, have the desktop run this command when the key "
                "is released alone: verbaloom-send --tap %1")
                .arg(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
  }
  ui_->desktopLbl->setText(text);
}

// Choosing Fn on a keyboard that never sends it would leave the hotkey silently dead.
void SettingsWindow::showFnNote() {
  const bool fnChosen = ui_->selFlagPupBtn->currentText() == QString::fromStdString(FN);
  ui_->fnNoteLbl->setVisible(fnChosen && !fnKeyReachable());
  // The note wraps at the window's width; a shown window grows to show all of its lines
  // (a window not shown yet is sized for them when it shows).
  if (!isVisible()) return;
  QLayout* grid = layout();
  grid->activate();
  const int needed =
      grid->hasHeightForWidth() ? grid->totalHeightForWidth(width()) : sizeHint().height();
  if (height() < needed) resize(width(), needed);
}

// An open window that is shown or brought forward again rereads the autostart entry.
bool SettingsWindow::event(QEvent* event) {
  if (controller_ && (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate))
    controller_->viewWillAppear();
  return QWidget::event(event);
}

SettingsWindow::~SettingsWindow() = default;

}  // namespace verbaloom
