#pragma once

#include <functional>
#include <utility>

#include "window/AppControl.h"

namespace verbaloom {

// Activation that also asks the desktop to raise the window, where a program cannot raise
// itself (a Wayland compositor without an activation token for us).
class RaisingAppControl final : public AppControl {
 public:
  RaisingAppControl(AppControl& app, std::function<void()> raise)
      : app_(app), raise_(std::move(raise)) {}
  void hide() override { app_.hide(); }
  void activate() override {
    app_.activate();
    if (raise_) raise_();
  }

 private:
  AppControl& app_;
  std::function<void()> raise_;
};

}  // namespace verbaloom
