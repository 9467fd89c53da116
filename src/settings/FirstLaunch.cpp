/*
 * Reads the locale variables from the environment, picks the user's language from them in
 * gettext's order, and builds what a first launch stores. languageOfLocale strips codeset and
 * modifier, splits language from territory and hands both to catalogueLanguage. systemLanguage
 * tries each LANGUAGE entry through it, then the first set locale variable.
 */
#include "settings/FirstLaunch.h"

#include <algorithm>
#include <cstdlib>

#include "settings/DetectLanguage.h"

namespace verbaloom {
namespace {

bool isLetters(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); });
}

// An unset variable reads as an empty string, which systemLanguage takes as not set.
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// Empty counts as plain C: with none of LC_ALL, LC_MESSAGES or LANG set, LANGUAGE is skipped too.
bool isPlainCLocale(std::string_view locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

}  // namespace

LocaleVariables LocaleVariables::fromEnvironment() {
  return {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")};
}

std::optional<Language> languageOfLocale(std::string_view locale) {
  // language[_territory][.codeset][@modifier]
  locale = locale.substr(0, locale.find_first_of(".@"));
  // Example: "pt_BR.UTF-8@euro" is cut to "pt_BR", giving language "pt" and territory "BR".
  const std::size_t underscore = locale.find('_');
  const std::string_view language = locale.substr(0, underscore);
  const std::string_view territory =
      underscore == std::string_view::npos ? std::string_view() : locale.substr(underscore + 1);
  // "C" (one letter) and "POSIX" (five) fail here; an absent territory is empty and passes the
  // letter check.
  if (language.size() < 2 || language.size() > 3 || !isLetters(language)) return std::nullopt;
  if (!isLetters(territory)) return std::nullopt;
  return catalogueLanguage(language, territory);
}

std::optional<Language> systemLanguage(const LocaleVariables& locale) {
  std::string_view chosen = locale.all;
  if (chosen.empty()) chosen = locale.messages;
  if (chosen.empty()) chosen = locale.lang;
  if (!isPlainCLocale(chosen)) {
    std::string_view preferences = locale.language;
    // Entries are tried left to right; an empty one, as from "de::fr", matches nothing and the
    // walk goes on.
    while (!preferences.empty()) {
      const std::size_t colon = preferences.find(':');
      if (auto language = languageOfLocale(preferences.substr(0, colon))) return language;
      if (colon == std::string_view::npos) break;
      preferences.remove_prefix(colon + 1);
    }
  }
  // No LANGUAGE entry known, or a C locale: the chosen variable decides, and may give nothing.
  return languageOfLocale(chosen);
}

std::map<std::string, Value> firstLaunchValues(const LocaleVariables& locale, Service service) {
  // Stays Spanish when the system language is English or unknown.
  Language target{"Spanish", "es"};
  if (auto language = systemLanguage(locale); language && language->name != english.name)
    target = *language;
  const Language source = service == Service::offline ? english : detectLanguage;
  return {{launchedBeforeKey, true},
          {alwaysOnTopKey, false},
          {watchClipboardKey, true},
          {hotkeyKey, shiftTitle},
          {leftLanguageNameKey, std::string(source.name)},
          {leftLanguageCodeKey, std::string(source.code)},
          {rightLanguageNameKey, std::string(target.name)},
          {rightLanguageCodeKey, std::string(target.code)}};
}

}  // namespace verbaloom
