#include "app/TranslatorWindow.h"

#include <QKeyEvent>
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
  // Alt+1…5 choose a service and leave the focus where typing goes: a button's own
  // shortcut would take the focus to the button.
  for (QAbstractButton* segment : segments) {
    const QKeySequence keys = segment->shortcut();
    segment->setShortcut({});
    connect(new QShortcut(keys, this), &QShortcut::activated, segment, &QAbstractButton::click);
  }
  ui_->consoleFld->setFocus();
}

void TranslatorWindow::keyPressEvent(QKeyEvent* event) {
  // Escape gives up a wait for a reply, else puts the pop-up away as closing it does. It
  // arrives here only when no control wanted it: an open list closes itself first.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (controller_ == nullptr || !controller_->cancel()) close();
    return;
  }
  QMainWindow::keyPressEvent(event);
}

TranslatorWindow::~TranslatorWindow() = default;

QtTranslatorView::Outlets TranslatorWindow::outlets() {
  return {this,
          ui_->servSegmGroup,
          ui_->consoleFld,
          ui_->txtVw,
          ui_->failureBar,
          ui_->googlePageBtn,
          ui_->copyBtn,
          ui_->busyBar,
          ui_->retryBtn,
          ui_->detectedLanguageLbl};
}

void TranslatorWindow::bind(ViewController& controller) {
  controller_ = &controller;
  connect(ui_->servSegmGroup, &QButtonGroup::idClicked, this,
          [&controller] { controller.serviceChosen(); });
  connect(ui_->consoleFld, &ConsoleField::returnPressed, this,
          [&controller] { controller.consoleEntered(); });
  connect(ui_->copyBtn, &QPushButton::clicked, this, [&controller] { controller.copyResult(); });
  connect(ui_->retryBtn, &QPushButton::clicked, this, [&controller] { controller.retry(); });
  connect(ui_->cancelLink, &QLabel::linkActivated, this, [&controller] { controller.cancel(); });
  connect(ui_->googlePageBtn, &QPushButton::clicked, ui_->actionGooglePage, &QAction::trigger);
  connect(ui_->historyBtn, &QPushButton::clicked, ui_->actionHistory, &QAction::trigger);
}

void TranslatorWindow::finishLoading() {
  ui_->consoleFld->setClearButtonEnabled(true);
}

void TranslatorWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (controller_ != nullptr) controller_->viewDidAppear();
}

}  // namespace verbaloom
