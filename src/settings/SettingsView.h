/*
 * Declares abstract widgets (popup button, slider, check box, label) and SettingsView, which hands
 * out one reference for each control of the settings window. Code that uses them reads and writes
 * control state only through these pure virtual calls.
 */
#pragma once

#include <string>

namespace verbaloom {

class PopupButton {
 public:
  virtual ~PopupButton() = default;
  virtual void addItemWithTitle(const std::string& title) = 0;
  virtual void selectItemWithTitle(const std::string& title) = 0;  // nothing when absent
  virtual std::string titleOfSelectedItem() const = 0;             // "" when none
};

class Slider {
 public:
  virtual ~Slider() = default;
  virtual int intValue() const = 0;
  virtual void setIntValue(int value) = 0;
};

class CheckBox {
 public:
  virtual ~CheckBox() = default;
  virtual bool isOn() const = 0;
  virtual void setOn(bool on) = 0;
};

class Label {
 public:
  virtual ~Label() = default;
  // A label here shows only an integer, and this call is the only way to change it.
  virtual void setIntValue(int value) = 0;
};

// The settings window's outlets.
class SettingsView {
 public:
  virtual ~SettingsView() = default;
  // Each accessor returns a reference, so a view must supply every control.
  virtual PopupButton& hotkeyPopup() = 0;
  virtual PopupButton& leftLanguagePopup() = 0;
  virtual PopupButton& rightLanguagePopup() = 0;
  virtual Label& fontSizeLabel() = 0;
  virtual Slider& fontSizeSlider() = 0;
  virtual CheckBox& watchClipboardBox() = 0;
  virtual CheckBox& alwaysOnTopBox() = 0;
  virtual CheckBox& startAtLoginBox() = 0;
};

}  // namespace verbaloom
