/*
 * Converts between the program's enums and the strings users see and store, and holds the language
 * catalogue in popup order. serviceName and serviceNamed are inverses over the five services, the
 * second matching names exactly and case-sensitively. Language records point at static literals,
 * so the views they return stay valid for the whole run. The left and right language codes are
 * read from the current process-wide store on every call. Hotkey titles pass between their stored
 * and shown forms, and map to the left-hand key codes the detector compares.
 */
#include "settings/Constants.h"

#include "settings/Defaults.h"

namespace verbaloom {

std::string serviceName(Service service) {
  switch (service) {
    case Service::google:
      return "Google";
    case Service::yandex:
      return "Yandex";
    case Service::microsoft:
      return "Microsoft";
    case Service::promt:
      return "PROMT";
    case Service::offline:
      return "Offline";
  }
  // Reached only by a value outside the five enumerators, such as one cast from a stray integer;
  // it falls back to the first service.
  return "Google";
}

std::optional<Service> serviceNamed(std::string_view name) {
  // The list must hold every enumerator for each name serviceName gives to be found again;
  // "google" in lower case finds nothing.
  for (Service service :
       {Service::google, Service::yandex, Service::microsoft, Service::promt, Service::offline}) {
    if (name == serviceName(service)) return service;
  }
  return std::nullopt;
}

// Names and codes are kept exactly as users have always seen and stored them, including
// the spellings "Finish" and "Azerbaijan", the shared "zh" and Yiddish under "he".
const std::array<Language, kLanguageCount> languageCatalogue = {
    {Language{"English", "en"},
     Language{"Russian", "ru"},
     Language{"Spanish", "es"},
     Language{"Albanian", "sq"},
     Language{"Arabic", "ar"},
     Language{"Armenian", "hy"},
     Language{"Azerbaijan", "az"},
     Language{"Afrikaans", "af"},
     Language{"Basque", "eu"},
     Language{"Belarusian", "be"},
     Language{"Bulgarian", "bg"},
     Language{"Bosnian", "bs"},
     Language{"Welsh", "cy"},
     Language{"Vietnamese", "vi"},
     Language{"Hungarian", "hu"},
     Language{"Haitian", "ht"},
     Language{"Galician", "gl"},
     Language{"Dutch", "nl"},
     Language{"Greek", "el"},
     Language{"Georgian", "ka"},
     Language{"Danish", "da"},
     Language{"Yiddish", "he"},
     Language{"Indonesian", "id"},
     Language{"Irish", "ga"},
     Language{"Italian", "it"},
     Language{"Icelandic", "is"},
     Language{"Kazakh", "kk"},
     Language{"Catalan", "ca"},
     Language{"Kyrgyz", "ky"},
     Language{"Chinese(Simplified)", "zh"},
     Language{"Chinese(Traditional)", "zh"},
     Language{"Korean", "ko"},
     Language{"Latin", "la"},
     Language{"Latvian", "lv"},
     Language{"Lithuanian", "lt"},
     Language{"Malagasy", "mg"},
     Language{"Malay", "ms"},
     Language{"Maltese", "mt"},
     Language{"Macedonian", "mk"},
     Language{"Mongolian", "mn"},
     Language{"German", "de"},
     Language{"Norwegian", "no"},
     Language{"Persian", "fa"},
     Language{"Polish", "pl"},
     Language{"Portuguese", "pt"},
     Language{"Romanian", "ro"},
     Language{"Serbian", "sr"},
     Language{"Slovakian", "sk"},
     Language{"Slovenian", "sl"},
     Language{"Swahili", "sw"},
     Language{"Tajik", "tg"},
     Language{"Thai", "th"},
     Language{"Tagalog", "tl"},
     Language{"Tatar", "tt"},
     Language{"Turkish", "tr"},
     Language{"Uzbek", "uz"},
     Language{"Ukrainian", "uk"},
     Language{"Finish", "fi"},
     Language{"French", "fr"},
     Language{"Croatian", "hr"},
     Language{"Czech", "cs"},
     Language{"Swedish", "sv"},
     Language{"Estonian", "et"},
     Language{"Japanese", "ja"}}};

// Looked up by name, not code, because codes repeat ("zh" belongs to both Chinese entries); the
// first exact match in catalogue order wins.
std::optional<Language> languageNamed(std::string_view name) {
  for (const auto& rec : languageCatalogue) {
    if (rec.name == name) return rec;
  }
  return std::nullopt;
}

std::string leftLanguageCode() {
  // stringForKey gives nothing for a stored number or boolean, so that case reads as "" just like
  // an absent key.
  return standardDefaults().stringForKey(leftLanguageCodeKey).value_or("");
}

std::string rightLanguageCode() {
  return standardDefaults().stringForKey(rightLanguageCodeKey).value_or("");
}

// The heading comes first and doubles as the "no hotkey" choice; the other four follow in the
// order the choices are offered.
const std::array<std::string, 5> hotkeyTitles = {hotkeyKey, fnTitle, shiftTitle, superTitle,
                                                 controlTitle};

// Round trip: stored superTitle shows as "Super ( Double press )", and storedHotkeyTitle turns
// that back into superTitle.
std::string shownHotkeyTitle(const std::string& stored) {
  if (stored == hotkeyKey) return noHotkeyTitle;
  if (stored == superTitle) return superShownTitle;
  return stored;
}

std::string storedHotkeyTitle(const std::string& shown) {
  if (shown == noHotkeyTitle) return hotkeyKey;
  if (shown == superShownTitle) return superTitle;
  return shown;
}

// The heading and any unknown title give 0, and no right-hand code is ever returned, so only the
// left-hand keys can be hotkeys.
std::uint16_t hotkeyCode(std::string_view title) {
  if (title == fnTitle) return kKeyFn;
  if (title == shiftTitle) return kKeyShiftL;
  if (title == superTitle) return kKeySuperL;
  if (title == controlTitle) return kKeyControlL;
  return 0;
}

}  // namespace verbaloom
