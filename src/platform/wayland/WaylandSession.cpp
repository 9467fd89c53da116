/*
 * Wraps one data-control connection for a Wayland session. The selection source and the clipboard
 * it hands out both keep a reference to that connection, so they must not outlive the session.
 * Sway IPC is optional and is only set up when startTaps connects. From then on, a defaults
 * observer rebinds sway's release binding to the chosen modifier on every setting change. name(),
 * takesBindings() and raiseOwnWindow all depend on whether that sway connection exists.
 */
#include "platform/wayland/WaylandSession.h"

#include <unistd.h>

#include <iostream>

#include "platform/common/QuitOnSignal.h"
#include "platform/sway/SwayIpc.h"
#include "platform/wayland/DataControl.h"
#include "settings/Constants.h"
#include "settings/Defaults.h"
#include "window/TapMonitor.h"

namespace verbaloom::wayland {
namespace {

// Reads the primary selection through data-control, or answers empty at once when the compositor
// lacks it.
class PrimarySelection final : public SelectionSource {
 public:
  explicit PrimarySelection(DataControl& dataControl) : dataControl_(dataControl) {}
  void request(Reply reply) override {
    if (!dataControl_.hasPrimary()) {
      if (!told_)
        std::cerr << "verbaloom: this compositor's data-control has no primary selection: the "
                     "hotkey cannot read the selection on this desktop yet"
                  << std::endl;
      // The warning is printed once per instance, so each object from selection() warns on its
      // first failing request only.
      told_ = true;
      return reply(std::nullopt);
    }
    dataControl_.readText(DataControl::Selection::primary, std::move(reply));
  }

 private:
  DataControl& dataControl_;
  bool told_ = false;
};

// The clipboard of whichever program owns it, kept current while our window is unfocused.
// Our own copies go through the toolkit's clipboard (see the program's pasteboard).
class Clipboard final : public Pasteboard {
 public:
  explicit Clipboard(DataControl& dataControl) : dataControl_(dataControl) {}
  // Clears the handler on the shared connection, so data-control keeps no callback past this
  // object; a handler set through another Clipboard on the same connection is cleared too.
  ~Clipboard() override { dataControl_.onClipboardChange(nullptr); }
  Clipboard(const Clipboard&) = delete;
  Clipboard& operator=(const Clipboard&) = delete;
  std::optional<std::string> text() const override { return dataControl_.clipboardText(); }
  std::uint64_t changeCount() const override { return dataControl_.clipboardChanges(); }
  void declareAndSetText(const std::string& /*text*/) override {}
  void setChangeHandler(std::function<void()> changed) override {
    dataControl_.onClipboardChange(std::move(changed));
  }

 private:
  DataControl& dataControl_;
};

}  // namespace

struct WaylandSession::Observer {
  ObserverHandle handle;
};

// On failure the reason is whatever connectDataControl left in problem, passed back unchanged.
std::unique_ptr<WaylandSession> WaylandSession::open(std::string& problem) {
  auto dataControl = connectDataControl(problem);
  if (!dataControl) return nullptr;
  return std::unique_ptr<WaylandSession>(new WaylandSession(std::move(dataControl)));
}

WaylandSession::WaylandSession(std::unique_ptr<DataControl> dataControl)
    : dataControl_(std::move(dataControl)) {}

WaylandSession::~WaylandSession() = default;

std::string WaylandSession::name() const {
  std::string name = sway_ ? "Wayland (data-control, sway IPC)"
                           : "Wayland (data-control; hotkey through the desktop's own key binding)";
  // Example: without primary support under sway, the result is the sway name followed by this
  // suffix.
  if (!dataControl_->hasPrimary()) name += "; no primary selection: the hotkey cannot read it yet";
  return name;
}

std::unique_ptr<SelectionSource> WaylandSession::selection() {
  return std::make_unique<PrimarySelection>(*dataControl_);
}

std::unique_ptr<Pasteboard> WaylandSession::clipboard() {
  return std::make_unique<Clipboard>(*dataControl_);
}

void WaylandSession::startTaps(std::function<void(const std::string& keyName)> tap) {
  // On failure sway_ stays null, the reason stays in swayProblem_, and the session goes on without
  // bindings or window raising.
  sway_ = sway::SwayIpc::connect(std::move(tap), swayProblem_);
  if (!sway_) return;
  observer_ = std::make_unique<Observer>();
  // The lambda captures this, and its handle is kept in observer_ for the session's lifetime.
  observer_->handle = standardDefaults().addObserver([this] { followHotkeyChoice(); });
  // Binds the current setting at once, without waiting for a change.
  followHotkeyChoice();
  // A binding left behind would keep taking the key's bare release after we are gone.
  quitOnSignal([this] { sway_->bindTap(std::nullopt); });
}

// One binding, on the chosen key only: a binding on every modifier would take each bare
// tap of it away from the user's other programs.
void WaylandSession::followHotkeyChoice() {
  const std::optional<std::string> title = standardDefaults().stringForKey(ShortHotkeys);
  std::optional<std::string> key;
  if (title) {
    // A title that names no modifier gives an empty name, so key stays empty and bindTap clears
    // the binding instead of binding a non-modifier key.
    const std::string_view name = modifierName(hotkeyCode(*title));
    if (!name.empty()) key = std::string(name);
  }
  sway_->bindTap(key);
}

void WaylandSession::raiseOwnWindow() {
  // Sway is asked to focus the window owned by this process id.
  if (sway_) sway_->focusPid(static_cast<long>(::getpid()));
}

}  // namespace verbaloom::wayland
