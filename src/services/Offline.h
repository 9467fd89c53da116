#pragma once

#include <chrono>
#include <cstddef>
#include <stop_token>
#include <string>

namespace verbaloom {

// The offline service: translation on this machine by Apertium, through the pipeline of
// the installed direction, kept running between requests.
struct OfflineResult {
  enum class Kind {
    translated,    // `text` is the translation
    notInstalled,  // `text` says which directions are installed and what would add this one
    tooLong,       // `text` says the text is over what the engine is given
    failed,        // `text` says what went wrong (no answer in time, engine died)
  };
  Kind kind = Kind::failed;
  std::string text;
};

// Translates plain UTF-8 text (not URL-encoded) from `lft` to `rght`, catalogue codes.
// Blocks until the translation, the time-out or a stop requested through `stop`; never
// throws; safe from any thread.
OfflineResult offline(const std::string& text, const std::string& lft, const std::string& rght,
                      const std::stop_token& stop = {});

// Texts longer than this (in bytes) are refused: at about 20 KiB a second on a small
// machine, longer ones could not finish within the time-out.
inline constexpr std::size_t kOfflineMaxBytes = std::size_t{64} << 10;

// The longest a request may take, waiting for an earlier one included (60 s unless
// changed); tests shorten it.
void setOfflineTimeout(std::chrono::milliseconds timeout);
std::chrono::milliseconds offlineTimeout();

}  // namespace verbaloom
