#pragma once

#include <QObject>
#include <functional>

#include "window/Pasteboard.h"

class QClipboard;
class QMimeData;

namespace verbaloom {

// The CLIPBOARD selection. Its text is read at most once per change of owner or content:
// the clipboard's change signal (on X11 the server's XFixes owner notice, for other
// programs' copies too) only marks the cached value stale and tells the listener, so a
// watch talks to neither the X server nor the owning program while nothing is copied.
class QtPasteboard final : public QObject, public Pasteboard {
 public:
  explicit QtPasteboard(QClipboard* clipboard, QObject* parent = nullptr);

  std::optional<std::string> text() const override;
  std::uint64_t changeCount() const override;
  void replaceWithText(const std::string& text) override;
  void setChangeHandler(std::function<void()> changed) override;

 private:
  void changed();
  static bool markedSecret(const QMimeData& data);

  QClipboard* clipboard_;
  mutable bool stale_ = true;
  mutable std::optional<std::string> cached_;
  std::uint64_t changes_ = 0;
  bool firstIsBaseline_;
  std::function<void()> changed_;
};

}  // namespace verbaloom
