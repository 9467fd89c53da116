#pragma once

#include <memory>
#include <string>

#include "window/Pasteboard.h"
#include "window/SelectionSource.h"

namespace verbaloom::wayland {

class DataControl;

// What every Wayland session with data-control shares: the connection, the primary
// selection for the hotkey, and the clipboard of other programs without the focus. Each
// desktop's session adds its own tap source and its own way to raise the window.
class WaylandParts {
 public:
  ~WaylandParts();
  WaylandParts(const WaylandParts&) = delete;
  WaylandParts& operator=(const WaylandParts&) = delete;

  // The parts a session can take, each only once per run: the data-control connection is
  // made at most once, whichever session asks first. Null, with the reason in `problem`,
  // without a compositor or without data-control.
  static WaylandParts* shared(std::string& problem);
  static std::unique_ptr<WaylandParts> take();

  // The hotkey's way to the selection, kept current without the focus.
  std::unique_ptr<SelectionSource> selection();
  // The clipboard of whichever program owns it, read only while the clipboard watch is on.
  std::unique_ptr<Pasteboard> clipboard();
  // What the user should know of this compositor's data-control, or nothing.
  std::string limits() const;

 private:
  explicit WaylandParts(std::unique_ptr<DataControl> dataControl);
  std::unique_ptr<DataControl> dataControl_;
};

}  // namespace verbaloom::wayland
