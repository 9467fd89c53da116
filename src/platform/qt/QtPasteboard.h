#pragma once

#include <QObject>

#include "window/Pasteboard.h"

class QClipboard;

namespace verbaloom {

// The CLIPBOARD selection. Its text is read at most once per change of owner or content:
// the clipboard's change signal only marks the cached value stale, so a watch that polls
// an unchanged clipboard talks to neither the X server nor the owning program.
class QtPasteboard final : public QObject, public Pasteboard {
 public:
  explicit QtPasteboard(QClipboard* clipboard, QObject* parent = nullptr);

  std::optional<std::string> text() const override;
  std::uint64_t changeCount() const override;
  void declareAndSetText(const std::string& text) override;

 private:
  QClipboard* clipboard_;
  mutable bool stale_ = true;
  mutable std::optional<std::string> cached_;
  std::uint64_t changes_ = 0;
};

}  // namespace verbaloom
