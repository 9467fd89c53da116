/*
 * Binds the settings window's history controls to the settings store: it fills them from the
 * stored values once, then writes each user change straight back. The section is a child of the
 * window, so it is destroyed with it.
 */
#include "app/HistorySettingsSection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <algorithm>
#include <utility>

#include "history/HistoryStore.h"
#include "settings/Defaults.h"
#include "settings/HistorySettings.h"

namespace verbaloom {

HistorySettingsSection::HistorySettingsSection(Controls controls,
                                               std::function<void()> clearHistory)
    : QObject(controls.window), controls_(controls), clearHistory_(std::move(clearHistory)) {
  const Defaults& defaults = standardDefaults();
  controls_.keep->setChecked(keepHistory(defaults));
  // The home folder as "~", so that the place fits on one line.
  QString file = QString::fromStdString(HistoryStore::userFile().string());
  const QString home = QDir::homePath();
  // The size check skips a home of "/", which every absolute path would match; the slash after
  // home keeps /home/a from matching /home/ab.
  if (home.size() > 1 && file.startsWith(home + QLatin1Char('/')))
    file.replace(0, home.size(), QStringLiteral("~"));
  controls_.place->setText(tr("The history is kept in %1").arg(file));
  const auto days = forgetHistoryAfterDays(defaults);
  const auto* chosen =
      std::find(historyRetentionChoices.begin(), historyRetentionChoices.end(), days);
  // A number of days set by hand stays as it is until another is chosen.
  controls_.forgetAfter->setCurrentIndex(
      chosen == historyRetentionChoices.end()
          ? -1
          : static_cast<int>(chosen - historyRetentionChoices.begin()));

  connect(controls_.keep, &QCheckBox::clicked, this, [this] { keepToggled(); });
  // activated fires only on the user's choice, not on the setCurrentIndex above, so filling the
  // box writes nothing back.
  connect(controls_.forgetAfter, &QComboBox::activated, this, [](int index) {
    if (index < 0 || index >= static_cast<int>(historyRetentionChoices.size())) return;
    standardDefaults().setInteger(forgetHistoryAfterDaysKey,
                                  historyRetentionChoices[static_cast<std::size_t>(index)]);
  });
}

void HistorySettingsSection::keepToggled() {
  const bool keep = controls_.keep->isChecked();
  // Stored before the question, so answering No still leaves the history off.
  standardDefaults().setBool(keepHistoryKey, keep);
  if (keep) return;
  const auto answer = QMessageBox::question(
      controls_.window, tr("Keep a history"),
      tr("The history is off: no new translation is kept. Forget the translations kept so "
         "far as well?"),
      QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer == QMessageBox::Yes && clearHistory_) clearHistory_();
}

}  // namespace verbaloom
