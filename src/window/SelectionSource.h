#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace verbaloom {

// How long the hotkey waits for the selection's owner. One owner that has not answered by
// then is taken to be stuck or gone; the platform's readers give up at the same moment.
inline constexpr std::chrono::milliseconds selectionWait{500};

// "The text selected right now" in whichever program holds it: the way the hotkey reaches
// the user's selection without typing into that program or touching the clipboard.
class SelectionSource {
 public:
  using Reply = std::function<void(std::optional<std::string> text)>;
  virtual ~SelectionSource() = default;
  // Asks for the current selection. `reply` runs at most once, on the main thread, now or
  // later: with the text, or with nothing when no program offers a text selection. A slow
  // or vanished owner may never answer; the caller bounds its own wait. A newer request
  // may drop the reply of an older one.
  virtual void request(Reply reply) = 0;
};

}  // namespace verbaloom
