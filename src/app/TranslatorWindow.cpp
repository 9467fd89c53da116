#include "app/TranslatorWindow.h"

#include <QShortcut>
#include <array>

#include "ui_TranslatorWindow.h"
#include "window/ViewController.h"

namespace verbaloom {

TranslatorWindow::TranslatorWindow() : ui_(std::make_unique<Ui::TranslatorWindow>()) {
  ui_->setupUi(this);
  // The segment index is the button id, in the switch's index order.
  const std::array segments{ui_->servSegmGoogle, ui_->servSegmMicrosoft, ui_->servSegmYandex,
                            ui_->servSegmPromt, ui_->servSegmOffline};
  for (int index = 0; index < static_cast<int>(segments.size()); ++index)
    ui_->servSegmGroup->setId(segments[static_cast<std::size_t>(index)], index);
  ui_->consoleFld->setFocus();
  // Escape puts the pop-up away, as closing it does.
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
}

TranslatorWindow::~TranslatorWindow() = default;

QtTranslatorView::Outlets TranslatorWindow::outlets() {
  return {this,       ui_->servSegmGroup, ui_->consoleFld,
          ui_->txtVw, ui_->failureBar,    ui_->googlePageBtn};
}

void TranslatorWindow::bind(ViewController& controller) {
  controller_ = &controller;
  connect(ui_->servSegmGroup, &QButtonGroup::idClicked, this,
          [&controller] { controller.serviceChosen(); });
  connect(ui_->consoleFld, &QLineEdit::returnPressed, this,
          [&controller] { controller.consoleEntered(); });
  connect(ui_->copyBtn, &QPushButton::clicked, this, [&controller] { controller.copyResult(); });
  connect(ui_->retryBtn, &QPushButton::clicked, this, [&controller] { controller.retry(); });
  connect(ui_->googlePageBtn, &QPushButton::clicked, ui_->actionGooglePage, &QAction::trigger);
  connect(ui_->historyBtn, &QPushButton::clicked, ui_->actionHistory, &QAction::trigger);
}

void TranslatorWindow::finishLoading() {
  ui_->consoleFld->setClearButtonEnabled(true);
}

void TranslatorWindow::showStoredText(int segment, const QString& text) {
  ui_->consoleFld->setText(text);
  if (QAbstractButton* button = ui_->servSegmGroup->button(segment)) button->setChecked(true);
}

void TranslatorWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (controller_ != nullptr) controller_->viewDidAppear();
}

}  // namespace verbaloom
