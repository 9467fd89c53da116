#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "settings/Constants.h"
#include "settings/Defaults.h"

namespace verbaloom {

// The variables that name the user's language, as the C library and gettext read them.
struct LocaleVariables {
  std::string language;  // LANGUAGE: a colon-separated list of preferences
  std::string all;       // LC_ALL
  std::string messages;  // LC_MESSAGES
  std::string lang;      // LANG

  static LocaleVariables fromEnvironment();
};

// The catalogue's record for a locale name such as "de_DE.UTF-8" or "pt_BR"; none for "C",
// "POSIX", an empty or malformed name, or a language the catalogue does not offer.
std::optional<Language> languageOfLocale(std::string_view locale);

// The language the user reads, in gettext's order: the first LANGUAGE entry the catalogue
// knows (unless the locale is C or POSIX, where gettext ignores LANGUAGE), then LC_ALL,
// LC_MESSAGES, LANG (the first of them that is set).
std::optional<Language> systemLanguage(const LocaleVariables& locale);

// Everything a first launch stores: the system's language as the target, or Spanish where
// that is English or unknown (the offline engine has English into Spanish out of the box),
// and double left Shift as the hotkey. The source is "Detect language" for an online
// `service`: the hotkey brings text from any program in any language, and a fixed English
// source would mistranslate all the rest. The offline engine cannot detect: English there.
std::map<std::string, Value> firstLaunchValues(const LocaleVariables& locale, Service service);

}  // namespace verbaloom
