#pragma once

#include "window/SelectionSource.h"

namespace verbaloom {

// For sessions where no program's selection can be read: nothing is ever selected.
class NullSelectionSource final : public SelectionSource {
 public:
  void request(Reply reply) override { reply(std::nullopt); }
};

}  // namespace verbaloom
