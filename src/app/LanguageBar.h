#pragma once

#include <functional>
#include <memory>

#include "settings/Defaults.h"

class QAbstractButton;
class QComboBox;

namespace verbaloom {

class LanguagePair;
class PopupButton;

// The language pair on the translator window: a drop-down for each side and the swap
// button between them. A choice is stored and told as the settings window's is; a pair
// stored elsewhere shows here at once. The store must be set before it is made.
class LanguageBar {
 public:
  LanguageBar(QComboBox* source, QAbstractButton* swap, QComboBox* target,
              std::function<void()> languagesChanged);
  ~LanguageBar();
  LanguageBar(const LanguageBar&) = delete;
  LanguageBar& operator=(const LanguageBar&) = delete;

 private:
  std::unique_ptr<PopupButton> source_;
  std::unique_ptr<PopupButton> target_;
  std::unique_ptr<LanguagePair> pair_;
  ObserverHandle storeObserver_;
};

}  // namespace verbaloom
