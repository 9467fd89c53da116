/*
 * Builds the History window around a HistoryModel and turns its buttons, shortcuts and search
 * field into requests on the history writer. Changes to the store are queued with run and followed
 * by a refresh, which the writer answers only after the change. Export asks the writer for a
 * failure text and shows it only if the window still exists. The window is deleted when closed and
 * keeps its place through WindowPlacement.
 */
#include "app/HistoryWindow.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMessageBox>
#include <QShortcut>
#include <algorithm>

#include "app/HistoryModel.h"
#include "history/ExportFile.h"
#include "settings/HistorySettings.h"
#include "ui_HistoryWindow.h"

namespace verbaloom {
namespace {

const QString kTableFilter = QStringLiteral("Table (*.csv)");
const QString kNotesFilter = QStringLiteral("Flash-card notes (*.tsv *.txt)");

}  // namespace

HistoryWindow::HistoryWindow(HistoryWriter& writer, std::function<void(const HistoryEntry&)> show)
    : ui_(std::make_unique<Ui::HistoryWindow>()),
      writer_(writer),
      model_(new HistoryModel(writer, this)),
      show_(std::move(show)) {
  ui_->setupUi(this);
  // On close the owner's QPointer becomes null, so the next open builds a new window.
  setAttribute(Qt::WA_DeleteOnClose);
  ui_->historyList->setModel(model_);
  ui_->historyList->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  ui_->historyList->horizontalHeader()->resizeSection(HistoryModel::when, 130);
  ui_->historyList->horizontalHeader()->resizeSection(HistoryModel::text, 180);
  ui_->historyList->horizontalHeader()->resizeSection(HistoryModel::result, 180);
  ui_->historyList->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  showOffReason(writer_.offReason());
  placement_ = std::make_unique<WindowPlacement>(this, historyWindowFrameKey);

  // Each keystroke starts a new search; the model drops answers to earlier keystrokes.
  connect(ui_->searchFld, &QLineEdit::textChanged, model_, &HistoryModel::search);
  // From the search field, Return shows the first match.
  connect(ui_->searchFld, &QLineEdit::returnPressed, this, [this] {
    // With no rows Return does nothing; with no current row it takes row 0, the newest.
    if (model_->rowCount() == 0) return;
    if (!ui_->historyList->currentIndex().isValid())
      ui_->historyList->setCurrentIndex(model_->index(0, 0));
    showChosen();
  });
  // Return and a double click in the list.
  connect(ui_->historyList, &QAbstractItemView::activated, this, [this] { showChosen(); });
  connect(ui_->showBtn, &QPushButton::clicked, this, [this] { showChosen(); });
  connect(ui_->deleteBtn, &QPushButton::clicked, this, [this] { deleteSelected(); });
  connect(ui_->clearBtn, &QPushButton::clicked, this, [this] { clearAll(); });
  connect(ui_->exportBtn, &QPushButton::clicked, this, [this] { exportChosen(); });
  // Scoped to the list, so Delete in the search field still edits its text.
  connect(
      new QShortcut(QKeySequence::Delete, ui_->historyList, nullptr, nullptr, Qt::WidgetShortcut),
      &QShortcut::activated, this, [this] { deleteSelected(); });
  connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this,
          &QWidget::close);
  // An empty search lists every entry.
  model_->search({});
}

HistoryWindow::~HistoryWindow() = default;

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
  // Delete in the list removes the selected rows (the view would otherwise take the key).
  if (watched == ui_->historyList && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->matches(QKeySequence::Delete)) {
    deleteSelected();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

void HistoryWindow::refresh() {
  model_->refresh();
}

void HistoryWindow::showOffReason(const std::string& reason) {
  ui_->offLbl->setText(QString::fromStdString(reason));
  ui_->offLbl->setVisible(!reason.empty());
}

void HistoryWindow::showChosen() {
  const QModelIndex current = ui_->historyList->currentIndex();
  if (!current.isValid() || !show_) return;
  show_(model_->entry(current.row()));
}

std::vector<std::int64_t> HistoryWindow::selectedIds() const {
  std::vector<std::int64_t> ids;
  for (const QModelIndex& row : ui_->historyList->selectionModel()->selectedRows())
    ids.push_back(model_->entry(row.row()).id);
  return ids;
}

void HistoryWindow::deleteSelected() {
  std::vector<std::int64_t> ids = selectedIds();
  // With nothing selected there is nothing to remove and no refresh.
  if (ids.empty()) return;
  writer_.run([ids = std::move(ids)](HistoryStore& store) { store.remove(ids); });
  // Asked after the removal, on the same thread: the list no longer has them.
  model_->refresh();
}

void HistoryWindow::clearAll() {
  const auto answer = QMessageBox::question(
      this, tr("Clear history"), tr("Forget every translation kept in the history?"),
      QMessageBox::Yes | QMessageBox::Cancel, QMessageBox::Cancel);
  // Cancel is the default, so Escape, or Return without choosing, keeps the history.
  if (answer != QMessageBox::Yes) return;
  writer_.run([](HistoryStore& store) { store.clear(); });
  model_->refresh();
}

void HistoryWindow::exportChosen() {
  std::vector<std::int64_t> ids = selectedIds();
  QString filter = kTableFilter;
  QString file = QFileDialog::getSaveFileName(
      this, ids.empty() ? tr("Export the history") : tr("Export the selected translations"),
      QDir::home().filePath(QStringLiteral("translations.csv")),
      kTableFilter + QStringLiteral(";;") + kNotesFilter, &filter);
  // An empty name means the dialog was cancelled.
  if (file.isEmpty()) return;
  // A name without a known ending takes the chosen kind's.
  const QString ending = QFileInfo(file).suffix().toLower();
  if (ending != QLatin1String("csv") && ending != QLatin1String("tsv") &&
      ending != QLatin1String("txt"))
    file += filter == kNotesFilter ? QStringLiteral(".tsv") : QStringLiteral(".csv");
  writer_.ask<std::string>(
      [ids = std::move(ids), target = file.toStdString()](HistoryStore& store) {
        // With the history off, its reason becomes the failure shown; otherwise writeExportFile's
        // answer does, an empty one meaning nothing to report.
        if (!store.isOn()) return store.offReason();
        return writeExportFile(target, store.entries(ids));
      },
      [this, alive = std::weak_ptr<int>(alive_)](const std::string& failure) {
        // The alive token ends with the window, so a reply that comes after it closed shows no
        // dialog.
        if (!alive.lock() || failure.empty()) return;
        QMessageBox::warning(this, tr("Export"), QString::fromStdString(failure));
      });
}

}  // namespace verbaloom
