#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace verbaloom::wayland {

// The seat's clipboard and primary selection as the compositor's data-control protocol
// shows them to a program without the keyboard focus. Read only: nothing is ever offered.
class DataControl {
 public:
  enum class Selection { clipboard, primary };
  using Done = std::function<void(std::optional<std::string> text)>;

  virtual ~DataControl() = default;
  // False where the compositor's data-control has no primary selection (version 1).
  virtual bool hasPrimary() const = 0;
  // Reads the text of the current offer, on the main loop; `done` runs once, with nothing
  // when there is no offer, no text form of it, or the owner does not answer in time.
  virtual void readText(Selection which, Done done) = 0;
  // The clipboard's text, read again after every change of the clipboard while reading is
  // on. Nothing for our own copies (never read back through the compositor) and for copies
  // a password manager marked secret.
  virtual std::optional<std::string> clipboardText() const = 0;
  // Grows each time the clipboard takes a new content (once it has been read): the content
  // found at the connection is the starting point, not a change.
  virtual std::uint64_t clipboardChanges() const = 0;
  // Whether clipboard changes are read at all; off, they are only noted, and the newest one
  // is read (and counted) when reading is switched on again.
  virtual void readClipboard(bool on) = 0;
  // `changed` runs on the main loop each time clipboardChanges() has grown; empty: nobody.
  virtual void onClipboardChange(std::function<void()> changed) = 0;
};

// Connects to the compositor of $WAYLAND_DISPLAY. Null, with the reason in `problem`, when
// there is none or it offers neither ext_data_control_manager_v1 nor
// zwlr_data_control_manager_v1.
std::unique_ptr<DataControl> connectDataControl(std::string& problem);

}  // namespace verbaloom::wayland
