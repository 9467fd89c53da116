#pragma once

#include <bitset>
#include <chrono>
#include <cstdint>

namespace verbaloom::x11 {

// Turns the raw stream of key events into real transitions: a press of a key that is
// already down (auto-repeat, a second keyboard) and a release of a key that is already up
// change nothing and are dropped. Keys are X key codes (8..255).
class TransitionFilter {
 public:
  // Records the key's new state; true when the state changed.
  bool accept(std::uint32_t xkey, bool press);
  // Starts from the server's view of which keys are down.
  void setDown(std::uint32_t xkey, bool down);

 private:
  std::bitset<256> down_;
};

// Remembers the key events our own injector has just posted, so that the monitor can tell
// them apart from the user's. Injected events come from the server's XTest device, but so
// do those of other automation tools; an event is ours only when it is the key we injected,
// from that device, while our injection is still due to arrive.
class OwnKeyEvents {
 public:
  using Clock = std::chrono::steady_clock;
  // How long an injection may take to come back before we stop waiting for it.
  static constexpr std::chrono::milliseconds kArrivalWindow{1000};

  // We are about to post a press and a release of `xkey`.
  void expectPressAndRelease(std::uint32_t xkey, Clock::time_point now);
  // True, and the event is used up, when this transition is one we posted.
  bool claim(std::uint32_t xkey, bool press, bool fromXTest, Clock::time_point now);
  bool pending(Clock::time_point now) const;

 private:
  std::uint32_t key_ = 0;
  int presses_ = 0;
  int releases_ = 0;
  Clock::time_point deadline_{};
};

}  // namespace verbaloom::x11
