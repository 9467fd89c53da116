#pragma once

namespace verbaloom {

// Posts the platform's copy shortcut to the focused window of another program.
class KeyInjector {
 public:
  virtual ~KeyInjector() = default;
  virtual void postCopyShortcut() = 0;
};

}  // namespace verbaloom
