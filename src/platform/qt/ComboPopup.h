#pragma once

#include <string>

#include "settings/SettingsView.h"

class QComboBox;

namespace verbaloom {

// A drop-down the program sets silently: only the user's own choices reach its handlers.
class ComboPopup final : public PopupButton {
 public:
  explicit ComboPopup(QComboBox* box) : box_(box) {}
  void addItemWithTitle(const std::string& title) override;
  void selectItemWithTitle(const std::string& title) override;
  std::string titleOfSelectedItem() const override;

 private:
  QComboBox* box_;
};

}  // namespace verbaloom
