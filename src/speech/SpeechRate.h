#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace verbaloom {

class Defaults;

// Settings key of the reading speed: "slower", "normal" or "faster"; anything else reads
// as normal.
inline const std::string speechRateKey = "speech rate";

enum class SpeechRate { slower, normal, faster };

std::string_view rawValue(SpeechRate rate);
std::optional<SpeechRate> speechRateFromRaw(std::string_view raw);
SpeechRate storedSpeechRate(const Defaults& defaults);
// espeak-ng's own default is 175 words a minute.
int wordsPerMinute(SpeechRate rate);

}  // namespace verbaloom
