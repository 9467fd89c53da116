/*
 * Adapts a QComboBox to PopupButton, making each change by the program under a QSignalBlocker so
 * the box's signals fire only for the user.
 */
#include "platform/qt/ComboPopup.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace verbaloom {

void ComboPopup::addItemWithTitle(const std::string& title) {
  const QSignalBlocker quiet(box_);
  box_->addItem(QString::fromStdString(title));
}

void ComboPopup::selectItemWithTitle(const std::string& title) {
  const int index = box_->findText(QString::fromStdString(title), Qt::MatchExactly);
  // A title not in the box leaves the selection as it is.
  if (index < 0 || index == box_->currentIndex()) return;
  const QSignalBlocker quiet(box_);
  box_->setCurrentIndex(index);
}

std::string ComboPopup::titleOfSelectedItem() const {
  // An empty box has index -1 and gives an empty title.
  return box_->currentIndex() < 0 ? std::string() : box_->currentText().toStdString();
}

}  // namespace verbaloom
