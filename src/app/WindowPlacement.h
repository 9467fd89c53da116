#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

namespace verbaloom {

// Keeps the translator window where the user left it, across runs: its place and size go
// to the settings store when it hides and shortly after it was moved or resized, and come
// back before it is first shown (only where a screen still shows it). It must go before the
// window does.
class WindowPlacement final : public QObject {
 public:
  explicit WindowPlacement(QWidget* window);
  ~WindowPlacement() override;
  WindowPlacement(const WindowPlacement&) = delete;
  WindowPlacement& operator=(const WindowPlacement&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void restore();
  void save();

  QWidget* window_;
  QTimer pause_;
};

}  // namespace verbaloom
