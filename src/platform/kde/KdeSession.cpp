/*
 * Builds the KDE Plasma desktop session. openSession requires KWin on the session bus and the
 * shared Wayland parts, then moves those parts into a KdeSession that owns them. The selection and
 * the clipboard come from those parts. The hotkey is a KwinHotkey created only in startTaps and
 * bound again whenever the settings change. Until startTaps runs, hotkeyStatus reports the hotkey
 * unavailable.
 */
#include "platform/kde/KdeSession.h"

#include <QGuiApplication>

#include "platform/common/ChosenKey.h"
#include "platform/common/CompositorOnBus.h"
#include "platform/kde/KwinHotkey.h"
#include "platform/kde/KwinRaise.h"
#include "platform/wayland/WaylandParts.h"
#include "settings/Defaults.h"

namespace verbaloom::kde {
namespace {

class KdeSession final : public DesktopSession {
 public:
  explicit KdeSession(std::unique_ptr<wayland::WaylandParts> parts) : parts_(std::move(parts)) {}

  std::string name() const override { return "KDE Plasma (KWin)" + parts_->limits(); }

  HotkeyStatus hotkeyStatus() override {
    if (!hotkey_) return {HotkeyStatus::State::unavailable, "not started yet"};
    if (!hotkey_->problem().empty()) return {HotkeyStatus::State::unavailable, hotkey_->problem()};
    std::string detail = "KWin reports the key's bare release; it cannot tell left from right";
    if (chosenHotkeyKeyName() == "Super_L")
      detail += "; while chosen, Super no longer opens the launcher";
    return {HotkeyStatus::State::active, detail};
  }

  std::unique_ptr<SelectionSource> selectionSource() override { return parts_->selection(); }
  std::unique_ptr<Pasteboard> clipboardWatch() override { return parts_->clipboard(); }

  void startTaps(TapHandler tap) override {
    hotkey_ = std::make_unique<KwinHotkey>(std::move(tap));
    // hotkey_ is assigned before the observer is registered, so the lambda never finds it null.
    // bind itself writes settings, and the observer runs again at once. The handle stays in
    // observer_ for the session's life.
    observer_ = standardDefaults().addObserver([this] { hotkey_->bind(chosenHotkeyKeyName()); });
    hotkey_->bind(chosenHotkeyKeyName());
  }

  // Not while the user is in our window already (typing into it, say).
  void raiseOwnWindow() override {
    if (QGuiApplication::focusWindow() == nullptr) raiseOwnWindowThroughKwin();
  }

 private:
  std::unique_ptr<wayland::WaylandParts> parts_;
  std::unique_ptr<KwinHotkey> hotkey_;
  ObserverHandle observer_;
};

}  // namespace

std::unique_ptr<DesktopSession> openSession(std::string& problem) {
  if (!compositorOnBus("org.kde.KWin", "KWin", problem)) return nullptr;
  // shared() reports a failure through problem; only after it succeeds is take() used to move the
  // parts into the session.
  if (wayland::WaylandParts::shared(problem) == nullptr) return nullptr;
  return std::make_unique<KdeSession>(wayland::WaylandParts::take());
}

}  // namespace verbaloom::kde
