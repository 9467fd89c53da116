/*
 * Wires the translator window's two language drop-downs and swap button to a LanguagePair built
 * over popup wrappers of the combo boxes, forwards each user choice to it, and redraws it whenever
 * the defaults store changes.
 */
#include "app/LanguageBar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <string>
#include <utility>

#include "platform/qt/ComboPopup.h"
#include "settings/LanguagePair.h"
#include "settings/SettingsView.h"

namespace verbaloom {

// source_ and target_ are declared before pair_, so both exist when pair_ is handed references to
// them.
LanguageBar::LanguageBar(QComboBox* source, QAbstractButton* swap, QComboBox* target,
                         std::function<void()> languagesChanged)
    : source_(std::make_unique<ComboPopup>(source)),
      target_(std::make_unique<ComboPopup>(target)),
      pair_(std::make_unique<LanguagePair>(*source_, *target_, std::move(languagesChanged))) {
  pair_->fill();
  LanguagePair& pair = *pair_;
  QObject::connect(source, &QComboBox::activated, source, [&pair] { pair.leftChosen(); });
  QObject::connect(target, &QComboBox::activated, target, [&pair] { pair.rightChosen(); });
  QObject::connect(swap, &QAbstractButton::clicked, swap, [&pair] { pair.exchange(); });
  // No exchange while the source is "Detect language": it is no language to translate into.
  swap->setEnabled(LanguagePair::canExchange());
  storeObserver_ = standardDefaults().addObserver([&pair, swap] {
    pair.showStored();
    swap->setEnabled(LanguagePair::canExchange());
  });
}

// Defined here, where LanguagePair and the popup types are complete, because std::unique_ptr needs
// the full type to delete them.
LanguageBar::~LanguageBar() = default;

}  // namespace verbaloom
