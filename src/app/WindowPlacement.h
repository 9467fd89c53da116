#pragma once

#include <QObject>
#include <QRect>
#include <QTimer>
#include <optional>
#include <string>

#include "settings/Constants.h"

class QWidget;

namespace verbaloom {

// Keeps the translator window where the user left it, across runs: its place and size go
// to the settings store when it hides and shortly after it was moved or resized, and come
// back before it is first shown. They are stored in the screen's device pixels, which a
// change of scale leaves where they were; a place no screen shows any more opens centred
// instead. It must go before the window does. Another window keeps its place under a
// settings key of its own.
class WindowPlacement final : public QObject {
 public:
  explicit WindowPlacement(QWidget* window, std::string key = windowFrameKey);
  ~WindowPlacement() override;
  WindowPlacement(const WindowPlacement&) = delete;
  WindowPlacement& operator=(const WindowPlacement&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restore();
  void save();

  QWidget* window_;
  std::string key_;
  QTimer pause_;
  // The place restored, in the window's units: while the window stays there, the stored
  // device pixels stay as they were (a place at an odd pixel has no exact half at scale 2).
  std::optional<QRect> restored_;
};

}  // namespace verbaloom
