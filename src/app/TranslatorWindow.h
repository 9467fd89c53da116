#pragma once

#include <QMainWindow>
#include <memory>

#include "platform/qt/QtTranslatorView.h"

namespace Ui {
class TranslatorWindow;
}

namespace verbaloom {

class ViewController;

// The translator window as laid out in TranslatorWindow.ui: the service switch, the
// console field, the copy control and the result view, and the program menu.
class TranslatorWindow final : public QMainWindow {
 public:
  TranslatorWindow();
  ~TranslatorWindow() override;
  TranslatorWindow(const TranslatorWindow&) = delete;
  TranslatorWindow& operator=(const TranslatorWindow&) = delete;

  QtTranslatorView::Outlets outlets();
  const Ui::TranslatorWindow& ui() const { return *ui_; }

  // Connects the controls to the controller's actions, and each showing of the window to
  // its viewDidAppear. The controller must outlive the window's event loop.
  void bind(ViewController& controller);

  // What the first frame does not show, added once the window is on screen: the console
  // field's clear button (hidden while the field is empty, and finding its icon reads the
  // icon themes and loads every image format plugin).
  void finishLoading();

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::unique_ptr<Ui::TranslatorWindow> ui_;
  ViewController* controller_ = nullptr;
};

}  // namespace verbaloom
