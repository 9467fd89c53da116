#pragma once

#include <functional>
#include <memory>
#include <string>

#include "window/Pasteboard.h"
#include "window/SelectionSource.h"

namespace verbaloom::sway {
class SwayIpc;
}

namespace verbaloom::wayland {

class DataControl;

// A Wayland session whose compositor offers data-control: the selection and the clipboard
// of other programs without the focus, and on sway the program's own release binding for
// the hotkey and the raising of its window.
class WaylandSession {
 public:
  // Null, with the reason in `problem`, without data-control.
  static std::unique_ptr<WaylandSession> open(std::string& problem);
  ~WaylandSession();
  WaylandSession(const WaylandSession&) = delete;
  WaylandSession& operator=(const WaylandSession&) = delete;

  // "Wayland (data-control, sway IPC)", or what is missing.
  std::string name() const;
  std::unique_ptr<SelectionSource> selection();
  std::unique_ptr<Pasteboard> clipboard();
  // Follows the hotkey setting with sway's release binding; taps go to `tap`.
  void startTaps(std::function<void(const std::string& keyName)> tap);
  void raiseOwnWindow();
  // Whether the compositor took our own binding for the hotkey (sway).
  bool takesBindings() const { return sway_ != nullptr; }

 private:
  explicit WaylandSession(std::unique_ptr<DataControl> dataControl);
  void followHotkeyChoice();

  struct Observer;
  std::unique_ptr<DataControl> dataControl_;
  std::unique_ptr<sway::SwayIpc> sway_;
  std::unique_ptr<Observer> observer_;
  std::string swayProblem_;
};

}  // namespace verbaloom::wayland
