#include "settings/DetectLanguage.h"

#include <algorithm>

namespace verbaloom {
namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool isLanguageTag(std::string_view code) {
  // A primary code of two or three letters, then at most one short region or script.
  if (code.empty() || code.size() > 8) return false;
  const bool tagCharacters = std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
  });
  const std::size_t primary = code.find_first_of("-_");
  const std::size_t primaryLength = primary == std::string_view::npos ? code.size() : primary;
  return tagCharacters && primaryLength >= 2 && primaryLength <= 3;
}

}  // namespace

std::optional<Language> catalogueLanguage(std::string_view language, std::string_view region) {
  const std::string code = lowered(language);
  if (code == "zh") {
    const std::string variant = lowered(region);
    const bool traditional =
        variant == "tw" || variant == "hk" || variant == "mo" || variant == "hant";
    return languageNamed(traditional ? "Chinese(Traditional)" : "Chinese(Simplified)");
  }
  if (code == "yi") return languageNamed("Yiddish");
  if (code == "nb" || code == "nn") return languageNamed("Norwegian");
  if (code == "fil") return languageNamed("Tagalog");
  // The catalogue stores Yiddish under "he" and offers no Hebrew: Hebrew ("he", formerly
  // "iw") has no language here rather than the wrong one.
  if (code == "he" || code == "iw") return std::nullopt;
  for (const Language& record : languageCatalogue)
    if (record.code == code) return record;
  return std::nullopt;
}

std::optional<std::string> detectedLanguageName(std::string_view code) {
  if (!isLanguageTag(code)) return std::nullopt;
  const std::size_t separator = code.find_first_of("-_");
  const std::string_view primary = code.substr(0, separator);
  const std::string_view region =
      separator == std::string_view::npos ? std::string_view() : code.substr(separator + 1);
  if (auto language = catalogueLanguage(primary, region)) return std::string(language->name);
  return std::nullopt;
}

}  // namespace verbaloom
