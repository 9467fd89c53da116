#include "platform/sway/SwaySession.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <optional>

#include "platform/common/ChosenKey.h"
#include "platform/sway/IpcMessages.h"
#include "platform/sway/IpcSocket.h"
#include "platform/sway/SwayIpc.h"
#include "platform/wayland/WaylandParts.h"
#include "settings/Defaults.h"

namespace verbaloom::sway {
namespace {

class SwaySession final : public DesktopSession {
 public:
  SwaySession(std::unique_ptr<wayland::WaylandParts> parts, std::unique_ptr<SwayIpc> ipc,
              std::shared_ptr<TapHandler> tap)
      : parts_(std::move(parts)), ipc_(std::move(ipc)), tap_(std::move(tap)) {
    ipc_->floatWindowsOf(static_cast<long>(::getpid()));
  }

  // A binding left behind would keep taking the key's bare release after we are gone.
  ~SwaySession() override { ipc_->bindTap(std::nullopt); }
  SwaySession(const SwaySession&) = delete;
  SwaySession& operator=(const SwaySession&) = delete;

  std::string name() const override {
    return "Wayland (data-control, sway IPC)" + parts_->limits();
  }

  HotkeyStatus hotkeyStatus() override {
    return {HotkeyStatus::State::active, "sway reports the key's bare release to the program"};
  }

  std::unique_ptr<SelectionSource> selectionSource() override { return parts_->selection(); }
  std::unique_ptr<Pasteboard> clipboardWatch() override { return parts_->clipboard(); }

  void startTaps(TapHandler tap) override {
    *tap_ = std::move(tap);
    observer_ = standardDefaults().addObserver([this] { followHotkeyChoice(); });
    followHotkeyChoice();
  }

  void raiseOwnWindow() override { ipc_->focusPid(static_cast<long>(::getpid())); }
  // sway has no minimised state: a window asked to minimise stays where it is.
  bool canMinimize() const override { return false; }

 private:
  // One binding, on the chosen key only: a binding on every modifier would take each bare
  // tap of it away from the user's other programs.
  void followHotkeyChoice() { ipc_->bindTap(chosenHotkeyKeyName()); }

  std::unique_ptr<wayland::WaylandParts> parts_;
  std::unique_ptr<SwayIpc> ipc_;
  std::shared_ptr<TapHandler> tap_;
  ObserverHandle observer_;
};

}  // namespace

void prepareForWindows() {
  const char* socket = std::getenv("SWAYSOCK");
  if (socket == nullptr || *socket == '\0') return;
  IpcSocket commands(socket);
  const std::optional<std::string> reply = commands.call(
      kRunCommand, floatNewWindowsCommand(static_cast<long>(::getpid())), SwayIpc::kReplyTimeout);
  if (!reply || !commandsSucceeded(*reply))
    std::cerr << "verbaloom: sway did not take the rule that floats the program's windows"
              << std::endl;
}

std::unique_ptr<DesktopSession> openSession(std::string& problem) {
  const char* socket = std::getenv("SWAYSOCK");
  if (socket == nullptr || *socket == '\0') {
    problem = "not a sway session";
    return nullptr;
  }
  if (wayland::WaylandParts::shared(problem) == nullptr) return nullptr;
  // Taps can arrive only after the first binding, which startTaps makes; until then the
  // handler is empty.
  auto tap = std::make_shared<DesktopSession::TapHandler>();
  auto ipc = SwayIpc::connect(
      [tap](const std::string& key) {
        if (*tap) (*tap)(key);
      },
      problem);
  if (!ipc) return nullptr;
  return std::make_unique<SwaySession>(wayland::WaylandParts::take(), std::move(ipc),
                                       std::move(tap));
}

}  // namespace verbaloom::sway
