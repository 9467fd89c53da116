#include "platform/wayland/GenericSession.h"

#include "platform/common/ChosenKey.h"
#include "platform/wayland/WaylandParts.h"

namespace verbaloom::wayland {
namespace {

class GenericSession final : public DesktopSession {
 public:
  explicit GenericSession(std::unique_ptr<WaylandParts> parts) : parts_(std::move(parts)) {}

  std::string name() const override {
    return "Wayland (data-control; hotkey through the desktop's own key binding)" +
           parts_->limits();
  }

  HotkeyStatus hotkeyStatus() override {
    const std::string key = chosenHotkeyKeyName().value_or("Shift_L");
    return {HotkeyStatus::State::needsAction,
            "have the desktop run this command when the key is released alone: "
            "verbaloom-send --tap " +
                key};
  }

  std::unique_ptr<SelectionSource> selectionSource() override { return parts_->selection(); }
  std::unique_ptr<Pasteboard> clipboardWatch() override { return parts_->clipboard(); }

 private:
  std::unique_ptr<WaylandParts> parts_;
};

}  // namespace

std::unique_ptr<DesktopSession> openGenericSession(std::string& problem) {
  if (WaylandParts::shared(problem) == nullptr) return nullptr;
  return std::make_unique<GenericSession>(WaylandParts::take());
}

}  // namespace verbaloom::wayland
