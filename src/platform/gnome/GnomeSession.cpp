/*
 * Builds the GNOME Shell desktop session on one ShellExtension, which it owns. The hotkey status,
 * the selection and clipboard readers and the raise request all go through that extension. The
 * status is worked out anew on each call, so after the presence handler fires, the next call
 * reflects the extension coming or going.
 */
#include "platform/gnome/GnomeSession.h"

#include <QGuiApplication>

#include "platform/common/ChosenKey.h"
#include "platform/common/CompositorOnBus.h"
#include "platform/gnome/ExtensionPorts.h"
#include "platform/gnome/ShellExtension.h"
#include "settings/Defaults.h"

namespace verbaloom::gnome {
namespace {

class GnomeSession final : public DesktopSession {
 public:
  std::string name() const override { return "GNOME Shell (Verbaloom extension)"; }

  HotkeyStatus hotkeyStatus() override {
    if (const auto absence = extension_.absence()) {
      // No switch-on action is offered when the Shell cannot start the extension itself, for
      // example when it is not installed.
      if (!absence->canSwitchOn) return {HotkeyStatus::State::instruction, absence->instruction};
      return {HotkeyStatus::State::instruction, absence->instruction, {"Switch on", [this] {
                                                                         extension_.switchOn();
                                                                       }}};
    }
    std::string detail =
        "GNOME's locate-pointer key reports the tap (its ripple shows only where \"Locate "
        "pointer\" is switched on)";
    // This compares the optional with the name, so it is false while the hotkey is off.
    if (chosenHotkeyKeyName() == "Super_L")
      detail += "; while chosen, Super no longer opens the overview";
    return {HotkeyStatus::State::active, detail};
  }

  std::unique_ptr<SelectionSource> selectionSource() override {
    return std::make_unique<ExtensionSelection>(extension_);
  }
  std::unique_ptr<Pasteboard> clipboardWatch() override {
    return std::make_unique<ExtensionClipboard>(extension_);
  }

  // The extension calls the program's own Hotkey.Tap method on each tap: only the key
  // it watches is set here, now and whenever the choice changes.
  void startTaps(TapHandler /*tap*/) override {
    // Runs on any settings change; setHotkey drops a key it has already sent.
    observer_ =
        standardDefaults().addObserver([this] { extension_.setHotkey(chosenHotkeyKeyName()); });
    extension_.setHotkey(chosenHotkeyKeyName());
  }

  void watchHotkeyStatus(std::function<void()> changed) override {
    extension_.setPresenceHandler(std::move(changed));
  }

  // Not while the user is in our window already (typing into it, say).
  void raiseOwnWindow() override {
    if (QGuiApplication::focusWindow() == nullptr) extension_.raiseOwnWindow();
  }

 private:
  // Declared before observer_, so the observer handle is destroyed first and the extension it
  // calls into is still alive while it goes.
  ShellExtension extension_;
  ObserverHandle observer_;
};

}  // namespace

std::unique_ptr<DesktopSession> openSession(std::string& problem) {
  // Opens wherever org.gnome.Shell owns its name on a Wayland session bus; the extension itself
  // need not be present yet.
  if (!compositorOnBus("org.gnome.Shell", "GNOME Shell", problem)) return nullptr;
  return std::make_unique<GnomeSession>();
}

}  // namespace verbaloom::gnome
