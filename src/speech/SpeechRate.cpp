/*
 * Converts the reading speed between its enum, the string stored in settings and words per minute.
 * A missing or unknown stored value falls back to normal.
 */
#include "speech/SpeechRate.h"

#include "settings/Defaults.h"

namespace verbaloom {

std::string_view rawValue(SpeechRate rate) {
  switch (rate) {
    case SpeechRate::slower:
      return "slower";
    case SpeechRate::faster:
      return "faster";
    case SpeechRate::normal:
      break;
  }
  return "normal";
}

std::optional<SpeechRate> speechRateFromRaw(std::string_view raw) {
  // Parsing goes through rawValue, so the stored strings and the parser cannot disagree.
  for (const SpeechRate rate : {SpeechRate::slower, SpeechRate::normal, SpeechRate::faster}) {
    if (rawValue(rate) == raw) return rate;
  }
  return std::nullopt;
}

SpeechRate storedSpeechRate(const Defaults& defaults) {
  const std::optional<std::string> raw = defaults.stringForKey(speechRateKey);
  // A missing key becomes "", which matches no rate and yields normal.
  return speechRateFromRaw(raw.value_or("")).value_or(SpeechRate::normal);
}

int wordsPerMinute(SpeechRate rate) {
  switch (rate) {
    case SpeechRate::slower:
      return 130;
    case SpeechRate::faster:
      return 240;
    case SpeechRate::normal:
      break;
  }
  return 175;
}

}  // namespace verbaloom
