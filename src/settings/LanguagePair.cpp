#include "settings/LanguagePair.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "settings/Constants.h"
#include "settings/Defaults.h"
#include "settings/DetectLanguage.h"
#include "settings/Diagnostics.h"

namespace verbaloom {
namespace {

void selectStored(PopupButton& popup, const std::string& key) {
  if (auto stored = standardDefaults().stringForKey(key)) popup.selectItemWithTitle(*stored);
}

}  // namespace

void LanguagePair::fill() {
  // In the order of their English names, so a language is found where a reader looks;
  // the catalogue keeps its own order for what is stored.
  std::vector<std::string_view> names;
  names.reserve(languageCatalogue.size());
  for (const Language& rec : languageCatalogue) names.push_back(rec.name);
  std::sort(names.begin(), names.end());
  // Detection is a way to read the text, not a language to write it in: source only.
  left_.addItemWithTitle(std::string(detectLanguage.name));
  for (const std::string_view name : names) {
    left_.addItemWithTitle(std::string(name));
    right_.addItemWithTitle(std::string(name));
  }
  showStored();
}

void LanguagePair::showStored() {
  selectStored(left_, leftLanguageNameKey);
  selectStored(right_, rightLanguageNameKey);
}

// Writes code and name of every record named `title`, then announces the new pair.
void LanguagePair::store(const std::string& title, const std::string& codeKey,
                         const std::string& nameKey) {
  Defaults& defaults = standardDefaults();
  if (codeKey == leftLanguageCodeKey && title == detectLanguage.name) {
    defaults.setString(codeKey, std::string(detectLanguage.code));
    defaults.setString(nameKey, std::string(detectLanguage.name));
  }
  for (const Language& rec : languageCatalogue) {
    if (rec.name != title) continue;
    defaults.setString(codeKey, std::string(rec.code));
    defaults.setString(nameKey, std::string(rec.name));
  }
  tell();
}

void LanguagePair::tell() const {
  if (languagesChanged_) languagesChanged_();
}

void LanguagePair::leftChosen() {
  store(left_.titleOfSelectedItem(), leftLanguageCodeKey, leftLanguageNameKey);
}

void LanguagePair::rightChosen() {
  store(right_.titleOfSelectedItem(), rightLanguageCodeKey, rightLanguageNameKey);
}

bool LanguagePair::canExchange() {
  return !isDetectLanguage(leftLanguageCode());
}

void LanguagePair::exchange() {
  // No language to put on the target side: the exchange waits for a chosen source.
  if (!canExchange()) return;
  const std::string oldLeftName = left_.titleOfSelectedItem();
  left_.selectItemWithTitle(right_.titleOfSelectedItem());
  right_.selectItemWithTitle(oldLeftName);
  // Read before the first write: a window that follows the store reselects its popups on
  // each write.
  const std::string leftName = left_.titleOfSelectedItem();
  const std::string rightName = right_.titleOfSelectedItem();

  Defaults& defaults = standardDefaults();
  defaults.setString(rightLanguageNameKey, rightName);
  defaults.setString(leftLanguageNameKey, leftName);
  // The codes move with the store's values rather than being looked up from the names:
  // two languages share a code, so a name lookup could not tell them apart anyway.
  const std::string oldLeftCode = leftLanguageCode();
  const std::string oldRightCode = rightLanguageCode();
  defaults.setString(leftLanguageCodeKey, oldRightCode);
  defaults.setString(rightLanguageCodeKey, oldLeftCode);
  tell();
  diagnostic(oldRightCode + " " + oldLeftCode);
}

}  // namespace verbaloom
