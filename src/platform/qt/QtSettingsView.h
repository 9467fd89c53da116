#pragma once

#include <memory>

#include "settings/SettingsView.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QSlider;

namespace verbaloom {

// The settings window's outlets over Qt widgets. Setting a control from the program never
// emits the signal that the window wires to an action, so only the user's choices write.
class QtSettingsView final : public SettingsView {
 public:
  struct Outlets {
    QComboBox* selFlagPupBtn = nullptr;
    QComboBox* lftLangPupBtn = nullptr;
    QComboBox* rgtLangPupBtn = nullptr;
    QLabel* fontSzeLbl = nullptr;
    QSlider* fontSizeSl = nullptr;
    QCheckBox* autoCopyTrans = nullptr;
    QCheckBox* alwaysTopBox = nullptr;
    QCheckBox* startAtLoginBox = nullptr;
  };

  explicit QtSettingsView(const Outlets& outlets);
  ~QtSettingsView() override;
  QtSettingsView(const QtSettingsView&) = delete;
  QtSettingsView& operator=(const QtSettingsView&) = delete;

  PopupButton& hotkeyPopup() override;
  PopupButton& leftLanguagePopup() override;
  PopupButton& rightLanguagePopup() override;
  Label& fontSizeLabel() override;
  Slider& fontSizeSlider() override;
  CheckBox& watchClipboardBox() override;
  CheckBox& alwaysOnTopBox() override;
  CheckBox& startAtLoginBox() override;

 private:
  struct Controls;
  std::unique_ptr<Controls> controls_;
};

}  // namespace verbaloom
