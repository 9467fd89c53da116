#include "app/LanguageBar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSignalBlocker>
#include <string>
#include <utility>

#include "settings/LanguagePair.h"
#include "settings/SettingsView.h"

namespace verbaloom {
namespace {

// A drop-down the program sets silently: only the user's choices reach the actions.
class LanguagePopup final : public PopupButton {
 public:
  explicit LanguagePopup(QComboBox* box) : box_(box) {}
  void addItemWithTitle(const std::string& title) override {
    const QSignalBlocker quiet(box_);
    box_->addItem(QString::fromStdString(title));
  }
  void selectItemWithTitle(const std::string& title) override {
    const int index = box_->findText(QString::fromStdString(title), Qt::MatchExactly);
    if (index < 0 || index == box_->currentIndex()) return;
    const QSignalBlocker quiet(box_);
    box_->setCurrentIndex(index);
  }
  std::string titleOfSelectedItem() const override {
    return box_->currentIndex() < 0 ? std::string() : box_->currentText().toStdString();
  }

 private:
  QComboBox* box_;
};

}  // namespace

LanguageBar::LanguageBar(QComboBox* source, QAbstractButton* swap, QComboBox* target,
                         std::function<void()> languagesChanged)
    : source_(std::make_unique<LanguagePopup>(source)),
      target_(std::make_unique<LanguagePopup>(target)),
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

LanguageBar::~LanguageBar() = default;

}  // namespace verbaloom
