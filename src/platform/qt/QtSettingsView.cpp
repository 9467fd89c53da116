/*
 * Wraps the settings window's Qt widgets in the Slider, CheckBox, Label and PopupButton interfaces
 * the settings code works with. The constructor builds one Controls block from the outlet
 * pointers. Each accessor returns a reference into that block, which stays valid as long as this
 * view does. Values set by the program go through QSignalBlocker, so the widget's change signals
 * fire only for the user's own changes.
 */
#include "platform/qt/QtSettingsView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <memory>

#include "platform/qt/ComboPopup.h"

namespace verbaloom {

namespace {

class QtSlider final : public Slider {
 public:
  // Holds the slider without owning it; the QSlider must stay alive while this wrapper is used.
  explicit QtSlider(QSlider* slider) : slider_(slider) {}
  int intValue() const override { return slider_->value(); }
  void setIntValue(int value) override {
    // Blocks every signal of the slider, valueChanged included, only until quiet leaves scope at
    // the end of this call.
    const QSignalBlocker quiet(slider_);
    slider_->setValue(value);
  }

 private:
  QSlider* slider_;
};

class QtCheckBox final : public CheckBox {
 public:
  explicit QtCheckBox(QCheckBox* box) : box_(box) {}
  bool isOn() const override { return box_->isChecked(); }
  void setOn(bool on) override {
    // Same blocking as the slider: toggled and stateChanged stay silent for the program's own
    // setting.
    const QSignalBlocker quiet(box_);
    box_->setChecked(on);
  }

 private:
  QCheckBox* box_;
};

class QtLabel final : public Label {
 public:
  explicit QtLabel(QLabel* label) : label_(label) {}
  void setIntValue(int value) override {
    label_->setNum(value);
    // The label's accessible name is its outlet name; screen readers get the number here.
    label_->setAccessibleDescription(QString::number(value));
  }

 private:
  QLabel* label_;
};

}  // namespace

// Holds every wrapper by value in one block, so the view owns one allocation and the widgets stay
// owned elsewhere.
struct QtSettingsView::Controls {
  ComboPopup selFlag, lftLang, rgtLang;
  QtLabel fontSzeLbl;
  QtSlider fontSizeSl;
  QtCheckBox autoCopyTrans, alwaysTopBox, startAtLoginBox;
};

// Outlet pointers are not checked for null here; each must be set before its control is first
// used.
QtSettingsView::QtSettingsView(const Outlets& outlets)
    : controls_(std::make_unique<Controls>(
          Controls{ComboPopup(outlets.selFlagPupBtn), ComboPopup(outlets.lftLangPupBtn),
                   ComboPopup(outlets.rgtLangPupBtn), QtLabel(outlets.fontSzeLbl),
                   QtSlider(outlets.fontSizeSl), QtCheckBox(outlets.autoCopyTrans),
                   QtCheckBox(outlets.alwaysTopBox), QtCheckBox(outlets.startAtLoginBox)})) {}

QtSettingsView::~QtSettingsView() = default;

PopupButton& QtSettingsView::hotkeyPopup() {
  return controls_->selFlag;
}
PopupButton& QtSettingsView::leftLanguagePopup() {
  return controls_->lftLang;
}
PopupButton& QtSettingsView::rightLanguagePopup() {
  return controls_->rgtLang;
}
Label& QtSettingsView::fontSizeLabel() {
  return controls_->fontSzeLbl;
}
Slider& QtSettingsView::fontSizeSlider() {
  return controls_->fontSizeSl;
}
CheckBox& QtSettingsView::watchClipboardBox() {
  return controls_->autoCopyTrans;
}
CheckBox& QtSettingsView::alwaysOnTopBox() {
  return controls_->alwaysTopBox;
}
CheckBox& QtSettingsView::startAtLoginBox() {
  return controls_->startAtLoginBox;
}

}  // namespace verbaloom
