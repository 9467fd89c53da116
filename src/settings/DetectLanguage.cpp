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

std::optional<std::string> detectedLanguageName(std::string_view code) {
  if (!isLanguageTag(code)) return std::nullopt;
  const std::string tag = lowered(code);
  const std::string primary = tag.substr(0, tag.find_first_of("-_"));
  if (primary == "zh") {
    const bool traditional =
        tag == "zh-tw" || tag == "zh_tw" || tag == "zh-hant" || tag == "zh-hk" || tag == "zh_hk";
    return std::string(traditional ? "Chinese(Traditional)" : "Chinese(Simplified)");
  }
  // The catalogue stores Yiddish under "he" and has no Hebrew; services call Yiddish "yi".
  if (primary == "yi") return std::string("Yiddish");
  if (primary == "nb" || primary == "nn") return std::string("Norwegian");
  if (primary == "fil") return std::string("Tagalog");
  if (primary == "he" || primary == "iw") return std::nullopt;
  for (const Language& record : languageCatalogue)
    if (record.code == primary) return std::string(record.name);
  return std::nullopt;
}

}  // namespace verbaloom
