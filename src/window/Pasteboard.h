#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace verbaloom {

// The system clipboard as the translator sees it.
class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  // The clipboard text: present only when the clipboard's owner offers UTF-8 plain text.
  virtual std::optional<std::string> text() const = 0;
  // Grows with every new clipboard content: each copy in any program (the same text copied
  // again included) and each replaceWithText. Reading it costs no round trip.
  virtual std::uint64_t changeCount() const = 0;
  // Empties the clipboard, takes ownership and offers `text` as its only content.
  virtual void replaceWithText(const std::string& text) = 0;
  // `changed` runs on the main thread each time changeCount() has grown (for our own write,
  // before replaceWithText returns), so that a watch needs no timer while nothing is
  // copied. One listener: a new one replaces the last, an empty one removes it.
  virtual void setChangeHandler(std::function<void()> changed) = 0;
};

}  // namespace verbaloom
