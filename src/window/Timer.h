#pragma once

#include <functional>
#include <memory>

namespace verbaloom {

// A handle on a scheduled timer. A default-constructed handle is the idle timer: never
// scheduled, never fires, not valid. A one-shot timer stops being valid once it has fired;
// any timer stops being valid once invalidated.
class Timer {
 public:
  struct State {
    bool valid = true;
    std::function<void()> cancel;  // set by the scheduler; stops the underlying timer
  };

  Timer() = default;
  explicit Timer(std::shared_ptr<State> state) : state_(std::move(state)) {}

  bool isValid() const { return state_ && state_->valid; }
  void invalidate() {
    if (!state_ || !state_->valid) return;
    state_->valid = false;
    if (auto cancel = std::move(state_->cancel)) cancel();
  }
  const std::shared_ptr<State>& state() const { return state_; }

 private:
  std::shared_ptr<State> state_;
};

}  // namespace verbaloom
