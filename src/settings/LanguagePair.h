#pragma once

#include <functional>
#include <string>
#include <utility>

#include "settings/SettingsView.h"

namespace verbaloom {

// A pair of language popups with an exchange between them: the settings window has one,
// the translator window another. Each choice is stored at once and then announced, so
// either window's change reaches the translator the same way.
class LanguagePair {
 public:
  LanguagePair(PopupButton& left, PopupButton& right, std::function<void()> languagesChanged)
      : left_(left), right_(right), languagesChanged_(std::move(languagesChanged)) {}

  // Fills both popups with the catalogue and selects the stored languages.
  void fill();
  // Selects the stored languages again, after the other window changed them.
  void showStored();

  void leftChosen();
  void rightChosen();
  // Does nothing while the source is "Detect language" (see canExchange).
  void exchange();
  // Whether the stored pair can be exchanged: not while the source is "Detect language",
  // which is no target. The windows grey their exchange controls by it.
  static bool canExchange();

 private:
  void store(const std::string& title, const std::string& codeKey, const std::string& nameKey);
  void tell() const;

  PopupButton& left_;
  PopupButton& right_;
  std::function<void()> languagesChanged_;
};

}  // namespace verbaloom
