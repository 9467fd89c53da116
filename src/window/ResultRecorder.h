#pragma once

#include <string>
#include <string_view>

#include "settings/Constants.h"

namespace verbaloom {

// How the text the window translates reached it.
enum class TextSource { typed, copied, hotkey, handOff };

// As the history stores it: "typed", "copied", "hotkey", "hand-off".
constexpr std::string_view textSourceName(TextSource source) {
  switch (source) {
    case TextSource::copied:
      return "copied";
    case TextSource::hotkey:
      return "hotkey";
    case TextSource::handOff:
      return "hand-off";
    case TextSource::typed:
      break;
  }
  return "typed";
}

// A translation as the window shows it.
struct ShownTranslation {
  std::string text;
  std::string result;
  Service service = Service::google;
  std::string source;  // language codes
  std::string target;
  TextSource way = TextSource::typed;
};

// Told each time the translator window shows a service's translation: not a failure, not
// the busy placeholder, not an empty text or result, and not the stand-in sent for a text
// over a service's length limit. Main thread.
class ResultRecorder {
 public:
  virtual ~ResultRecorder() = default;
  virtual void resultShown(const ShownTranslation& shown) = 0;
};

}  // namespace verbaloom
