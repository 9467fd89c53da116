#pragma once

#include <cstdint>
#include <functional>

namespace verbaloom {

// The application as a whole.
class AppControl {
 public:
  virtual ~AppControl() = default;
  virtual void hide() = 0;  // nothing when already hidden
  virtual void activate() = 0;
};

// Application-wide events the translator window reacts to.
enum class AppNotification {
  didResignActive,
  controlTextDidChange,  // a line edit's text changed by the user, in any window
  didBecomeActive,
  didHide,
};

class NotificationCenter {
 public:
  virtual ~NotificationCenter() = default;
  virtual void addObserver(AppNotification name, std::function<void()> handler) = 0;
};

// The system-wide modifier-key monitor: reports each real transition of a modifier key
// in other programs, as a key code (see the kKey* constants), on the main thread.
class FlagsMonitor {
 public:
  virtual ~FlagsMonitor() = default;
  virtual void install(std::function<void(std::uint16_t keyCode)> handler) = 0;
};

}  // namespace verbaloom
