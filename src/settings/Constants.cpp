#include "settings/Constants.h"

#include "settings/Defaults.h"

namespace verbaloom {

std::string rawValue(Trans t) {
  switch (t) {
    case Trans::ggle:
      return "Google";
    case Trans::yandx:
      return "Yandex";
    case Trans::mcrsft:
      return "Microsoft";
    case Trans::prmt:
      return "PROMT";
    case Trans::offln:
      return "Offline";
  }
  return "Google";
}

std::optional<Trans> transFromRaw(std::string_view raw) {
  for (Trans t : {Trans::ggle, Trans::yandx, Trans::mcrsft, Trans::prmt, Trans::offln}) {
    if (raw == rawValue(t)) return t;
  }
  return std::nullopt;
}

// Names and codes are kept exactly as users have always seen and stored them, including
// the spellings "Finish" and "Azerbaijan", the shared "zh" and Yiddish under "he".
const std::array<LangRecord, kLanguageCount> langsDic = {{LangRecord{"English", "en"},
                                                          LangRecord{"Russian", "ru"},
                                                          LangRecord{"Spanish", "es"},
                                                          LangRecord{"Albanian", "sq"},
                                                          LangRecord{"Arabic", "ar"},
                                                          LangRecord{"Armenian", "hy"},
                                                          LangRecord{"Azerbaijan", "az"},
                                                          LangRecord{"Afrikaans", "af"},
                                                          LangRecord{"Basque", "eu"},
                                                          LangRecord{"Belarusian", "be"},
                                                          LangRecord{"Bulgarian", "bg"},
                                                          LangRecord{"Bosnian", "bs"},
                                                          LangRecord{"Welsh", "cy"},
                                                          LangRecord{"Vietnamese", "vi"},
                                                          LangRecord{"Hungarian", "hu"},
                                                          LangRecord{"Haitian", "ht"},
                                                          LangRecord{"Galician", "gl"},
                                                          LangRecord{"Dutch", "nl"},
                                                          LangRecord{"Greek", "el"},
                                                          LangRecord{"Georgian", "ka"},
                                                          LangRecord{"Danish", "da"},
                                                          LangRecord{"Yiddish", "he"},
                                                          LangRecord{"Indonesian", "id"},
                                                          LangRecord{"Irish", "ga"},
                                                          LangRecord{"Italian", "it"},
                                                          LangRecord{"Icelandic", "is"},
                                                          LangRecord{"Kazakh", "kk"},
                                                          LangRecord{"Catalan", "ca"},
                                                          LangRecord{"Kyrgyz", "ky"},
                                                          LangRecord{"Chinese(Simplified)", "zh"},
                                                          LangRecord{"Chinese(Traditional)", "zh"},
                                                          LangRecord{"Korean", "ko"},
                                                          LangRecord{"Latin", "la"},
                                                          LangRecord{"Latvian", "lv"},
                                                          LangRecord{"Lithuanian", "lt"},
                                                          LangRecord{"Malagasy", "mg"},
                                                          LangRecord{"Malay", "ms"},
                                                          LangRecord{"Maltese", "mt"},
                                                          LangRecord{"Macedonian", "mk"},
                                                          LangRecord{"Mongolian", "mn"},
                                                          LangRecord{"German", "de"},
                                                          LangRecord{"Norwegian", "no"},
                                                          LangRecord{"Persian", "fa"},
                                                          LangRecord{"Polish", "pl"},
                                                          LangRecord{"Portuguese", "pt"},
                                                          LangRecord{"Romanian", "ro"},
                                                          LangRecord{"Serbian", "sr"},
                                                          LangRecord{"Slovakian", "sk"},
                                                          LangRecord{"Slovenian", "sl"},
                                                          LangRecord{"Swahili", "sw"},
                                                          LangRecord{"Tajik", "tg"},
                                                          LangRecord{"Thai", "th"},
                                                          LangRecord{"Tagalog", "tl"},
                                                          LangRecord{"Tatar", "tt"},
                                                          LangRecord{"Turkish", "tr"},
                                                          LangRecord{"Uzbek", "uz"},
                                                          LangRecord{"Ukrainian", "uk"},
                                                          LangRecord{"Finish", "fi"},
                                                          LangRecord{"French", "fr"},
                                                          LangRecord{"Croatian", "hr"},
                                                          LangRecord{"Czech", "cs"},
                                                          LangRecord{"Swedish", "sv"},
                                                          LangRecord{"Estonian", "et"},
                                                          LangRecord{"Japanese", "ja"}}};

std::optional<LangRecord> languageNamed(std::string_view name) {
  for (const auto& rec : langsDic) {
    if (rec.realName == name) return rec;
  }
  return std::nullopt;
}

std::string lang_key(bool isLeft) {
  return standardDefaults().stringForKey(isLeft ? left_lang_cod : right_lang_cod).value_or("");
}

const std::array<std::string, 5> arFlags = {ShortHotkeys, FN, shift, cmd, ctrl};

std::uint16_t hotkeyCode(std::string_view title) {
  if (title == FN) return kKeyFn;
  if (title == shift) return kKeyShiftL;
  if (title == cmd) return kKeySuperL;
  if (title == ctrl) return kKeyControlL;
  return 0;
}

}  // namespace verbaloom
