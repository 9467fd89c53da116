#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace verbaloom {

// The espeak-ng voice that reads a language of the catalogue, by its stored code; none for
// a code the catalogue does not have or whose language has no offline voice.
std::optional<std::string_view> voiceForLanguage(std::string_view languageCode);

// What the speaker button says when it cannot read a language: "No offline voice for
// Tagalog" (the catalogue's name, or the code itself when the catalogue has none).
std::string missingVoiceReason(std::string_view languageCode);

}  // namespace verbaloom
