#pragma once

#include "window/KeyInjector.h"

namespace verbaloom {

// For sessions where no keys can be sent to other programs.
class NullKeyInjector final : public KeyInjector {
 public:
  void postCopyShortcut() override {}
};

}  // namespace verbaloom
