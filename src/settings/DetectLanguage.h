#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "settings/Constants.h"

namespace verbaloom {

// "Detect language": a source choice, never a target. Its stored code is no language's
// code, so a settings file written before it existed never holds it, and it is the word
// Google takes for its automatic source.
inline constexpr Language detectLanguage{"Detect language", "auto"};

inline bool isDetectLanguage(std::string_view code) {
  return code == detectLanguage.code;
}

// The catalogue's record for a language code ("zh", any case) with its region or script
// ("TW", "Hant"; may be empty), also where the catalogue holds it under another code or
// name (Chinese by script, Norwegian, Yiddish, Tagalog); none for a language it lacks.
std::optional<Language> catalogueLanguage(std::string_view language, std::string_view region);

// The catalogue's name for a language code a service reported as detected ("de",
// "zh-CN"); none for a code the catalogue lacks or anything that is no language code.
// The code comes from a remote reply, so it is read as hostile.
std::optional<std::string> detectedLanguageName(std::string_view code);

}  // namespace verbaloom
