#include "speech/VoiceCatalogue.h"

#include <algorithm>
#include <array>
#include <utility>

#include "settings/Constants.h"
#include "settings/DetectLanguage.h"

namespace verbaloom {
namespace {

// Mostly the same code; Mandarin and Norwegian Bokmål go by their own names in espeak-ng.
// Galician, Malagasy, Mongolian, Tajik and Tagalog have no voice and are left out.
constexpr std::array<std::pair<std::string_view, std::string_view>, 58> kVoices{{
    {"af", "af"}, {"ar", "ar"}, {"az", "az"}, {"be", "be"},  {"bg", "bg"}, {"bs", "bs"},
    {"ca", "ca"}, {"cs", "cs"}, {"cy", "cy"}, {"da", "da"},  {"de", "de"}, {"el", "el"},
    {"en", "en"}, {"es", "es"}, {"et", "et"}, {"eu", "eu"},  {"fa", "fa"}, {"fi", "fi"},
    {"fr", "fr"}, {"ga", "ga"}, {"he", "he"}, {"hr", "hr"},  {"ht", "ht"}, {"hu", "hu"},
    {"hy", "hy"}, {"id", "id"}, {"is", "is"}, {"it", "it"},  {"ja", "ja"}, {"ka", "ka"},
    {"kk", "kk"}, {"ko", "ko"}, {"ky", "ky"}, {"la", "la"},  {"lt", "lt"}, {"lv", "lv"},
    {"mk", "mk"}, {"ms", "ms"}, {"mt", "mt"}, {"nl", "nl"},  {"no", "nb"}, {"pl", "pl"},
    {"pt", "pt"}, {"ro", "ro"}, {"ru", "ru"}, {"sk", "sk"},  {"sl", "sl"}, {"sq", "sq"},
    {"sr", "sr"}, {"sv", "sv"}, {"sw", "sw"}, {"th", "th"},  {"tr", "tr"}, {"tt", "tt"},
    {"uk", "uk"}, {"uz", "uz"}, {"vi", "vi"}, {"zh", "cmn"},
}};

}  // namespace

std::optional<std::string_view> voiceForLanguage(std::string_view languageCode) {
  const auto* found = std::find_if(kVoices.begin(), kVoices.end(),
                                   [&](const auto& entry) { return entry.first == languageCode; });
  if (found == kVoices.end()) return std::nullopt;
  return found->second;
}

std::string missingVoiceReason(std::string_view languageCode) {
  // A voice is chosen by language; a detected one is known only to the service.
  if (isDetectLanguage(languageCode)) return "Choose the language of the text to hear it read";
  std::string name(languageCode);
  for (const Language& record : languageCatalogue) {
    if (record.code == languageCode) {
      name = record.name;
      break;
    }
  }
  return "No offline voice for " + name;
}

}  // namespace verbaloom
