#pragma once

#include <QAbstractTableModel>
#include <cstdint>
#include <memory>
#include <vector>

#include "history/HistoryWriter.h"

namespace verbaloom {

// The History window's rows, newest first: the entries matching the search, fetched a page
// at a time as the view scrolls to them, so a long history opens as fast as a short one.
// Pages come from the history's writer thread and arrive through the event loop.
class HistoryModel final : public QAbstractTableModel {
 public:
  enum Column { when, text, result, service, languages, columns };
  static constexpr std::size_t kPage = 100;

  explicit HistoryModel(HistoryWriter& writer, QObject* parent = nullptr);
  ~HistoryModel() override;

  // Starts over with the entries matching `typed` (all when empty).
  void search(const QString& typed);
  // The same search again, after entries changed.
  void refresh() { search(typed_); }
  const HistoryEntry& entry(int row) const { return rows_.at(static_cast<std::size_t>(row)); }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  bool canFetchMore(const QModelIndex& parent) const override;
  void fetchMore(const QModelIndex& parent) override;

  // Told when the first page of a search has arrived (for the window and its tests).
  std::function<void()> firstPageShown;

 private:
  void ask(std::optional<HistoryCursor> after);
  void arrived(std::uint64_t generation, std::vector<HistoryEntry> page, bool first);

  HistoryWriter& writer_;
  QString typed_;
  std::vector<HistoryEntry> rows_;
  bool more_ = false;
  bool asking_ = false;
  // Pages of an earlier search still on their way are dropped.
  std::uint64_t generation_ = 0;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace verbaloom
