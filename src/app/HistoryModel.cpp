/*
 * Keeps the History window's rows, filled a page at a time from the writer thread. search starts a
 * new generation and asks for the first page. Each reply comes back through arrived, which drops
 * it if a newer search began or the model is gone, replaces the rows for a first page and appends
 * otherwise. canFetchMore and fetchMore let the view pull the next page, one request at a time.
 */
#include "app/HistoryModel.h"

#include <QDateTime>
#include <QLocale>
#include <utility>

namespace verbaloom {
namespace {

QString fromUtf8(const std::string& text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A long text shows its start on one line; the whole of it is in the tooltip.
QString oneLine(const std::string& text) {
  // Cut to 200 characters first, then newlines and tabs become spaces so the row stays on one
  // line.
  constexpr qsizetype kShown = 200;
  QString line = fromUtf8(text).left(kShown);
  line.replace(QLatin1Char('\n'), QLatin1Char(' '));
  line.replace(QLatin1Char('\t'), QLatin1Char(' '));
  return line;
}

}  // namespace

HistoryModel::HistoryModel(HistoryWriter& writer, QObject* parent)
    : QAbstractTableModel(parent), writer_(writer) {}

HistoryModel::~HistoryModel() = default;

void HistoryModel::search(const QString& typed) {
  typed_ = typed;
  // A new generation makes arrived drop any page still coming for the earlier search.
  ++generation_;
  asking_ = false;
  ask(std::nullopt);
}

void HistoryModel::ask(std::optional<HistoryCursor> after) {
  asking_ = true;
  const bool first = !after;
  writer_.ask<std::vector<HistoryEntry>>(
      [query = HistoryQuery(typed_.toStdString(), after, kPage)](HistoryStore& store) {
        return store.search(query);
      },
      [this, alive = std::weak_ptr<int>(alive_), generation = generation_,
       first](std::vector<HistoryEntry> page) {
        // The weak pointer expires with the model, so a reply arriving after the model is gone is
        // dropped.
        if (alive.lock()) arrived(generation, std::move(page), first);
      });
}

void HistoryModel::arrived(std::uint64_t generation, std::vector<HistoryEntry> page, bool first) {
  if (generation != generation_) return;
  asking_ = false;
  // A full page means there may be more. With kPage 100, 250 matches come as 100, 100 and 50, and
  // the page of 50 sets more_ false; exactly 200 ends with an empty third page.
  more_ = page.size() == kPage;
  if (first) {
    beginResetModel();
    rows_ = std::move(page);
    endResetModel();
    if (firstPageShown) firstPageShown();
    return;
  }
  if (page.empty()) return;
  const int start = static_cast<int>(rows_.size());
  // With 100 rows held and 100 arriving, rows 100 to 199 are announced.
  beginInsertRows({}, start, start + static_cast<int>(page.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(page.begin()),
               std::make_move_iterator(page.end()));
  endInsertRows();
}

int HistoryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int HistoryModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Column::columns;
}

QVariant HistoryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const HistoryEntry& e = entry(index.row());
  if (role == Qt::ToolTipRole) {
    if (index.column() == Column::text) return fromUtf8(e.text);
    if (index.column() == Column::result) return fromUtf8(e.result);
    return {};
  }
  if (role != Qt::DisplayRole && role != Qt::AccessibleTextRole) return {};
  switch (index.column()) {
    case Column::when:
      return QLocale().toString(QDateTime::fromMSecsSinceEpoch(e.time), QLocale::ShortFormat);
    case Column::text:
      return oneLine(e.text);
    case Column::result:
      return oneLine(e.result);
    case Column::service:
      return fromUtf8(e.service);
    case Column::languages:
      return fromUtf8(e.source + " \u2192 " + e.target);
    default:
      return {};
  }
}

QVariant HistoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
  switch (section) {
    case Column::when:
      return tr("When");
    case Column::text:
      return tr("Text");
    case Column::result:
      return tr("Translation");
    case Column::service:
      return tr("Service");
    case Column::languages:
      return tr("Languages");
    default:
      return {};
  }
}

bool HistoryModel::canFetchMore(const QModelIndex& parent) const {
  // asking_ keeps the view from asking for another page while one is on its way.
  return !parent.isValid() && more_ && !asking_;
}

void HistoryModel::fetchMore(const QModelIndex& parent) {
  // The cursor is the last row's id, so the next page follows the last row shown.
  if (!canFetchMore(parent) || rows_.empty()) return;
  ask(HistoryCursor{rows_.back().id});
}

}  // namespace verbaloom
