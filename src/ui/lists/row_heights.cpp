/*
 * Holds one entry per top-level row of the followed model, so an entry's position is its row
 * number. The model's signals splice that list as rows come, go and move; a splice that does not
 * fit drops every height, which costs a new measuring but never gives a row another's height. A
 * layout calls layOutIn first to settle the context, after which keep and find work for that
 * context alone.
 */
#include "lists/row_heights.h"

#include <algorithm>

#include <QAbstractItemModel>

RowHeights::RowHeights(QObject* parent) : QObject(parent) {}

void RowHeights::follow(const QAbstractItemModel* model) {
  if (m_model) disconnect(m_model, nullptr, this, nullptr);
  m_model = model;
  forget();
  if (!model) return;
  // Only top-level rows are followed: the lists this serves have no others.
  connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex& parent, int first, int last) {
    if (!parent.isValid()) inserted(first, last);
  });
  connect(model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex& parent, int first, int last) {
    if (!parent.isValid()) removed(first, last);
  });
  connect(model, &QAbstractItemModel::rowsMoved, this,
          [this](const QModelIndex& from, int first, int last, const QModelIndex& to, int destination) {
            if (!from.isValid() && !to.isValid()) moved(first, last, destination);
          });
  connect(model, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to) { changed(from.row(), to.row()); });
  connect(model, &QAbstractItemModel::modelReset, this, &RowHeights::forget);
  connect(model, &QAbstractItemModel::layoutChanged, this, &RowHeights::forget);
}

int RowHeights::modelRows() const { return m_model ? m_model->rowCount() : 0; }

// False without a model too, so layOutIn then forgets on each call.
bool RowHeights::inStep() const { return m_model && m_entries.size() == modelRows(); }

void RowHeights::layOutIn(const Context& context) {
  if (context == m_context && inStep()) return;
  forget();
  m_context = context;
}

void RowHeights::keep(int row, const Context& context, Kept kept) {
  if (context != m_context || row < 0 || row >= m_entries.size()) return;
  // A negative height would read back as kUnknown, hence the floor of 0.
  m_entries[row] = Entry{std::max(0, kept.height), kept.measured};
}

void RowHeights::forget() {
  m_entries.clear();
  // The list is empty here, so resizing fills it with unknown entries.
  m_entries.resize(modelRows());
}

void RowHeights::inserted(int first, int last) {
  // A first equal to the size is an append and fits.
  if (first < 0 || first > m_entries.size()) return forget();
  m_entries.insert(first, last - first + 1, Entry{});
}

void RowHeights::removed(int first, int last) {
  if (first < 0 || last >= m_entries.size()) return forget();
  m_entries.remove(first, last - first + 1);
}

void RowHeights::moved(int first, int last, int destination) {
  if (first < 0 || last >= m_entries.size() || destination < 0 || destination > m_entries.size()) return forget();
  // Moving rows 1 to 2 before row 5 takes two entries out and puts them back at 5 - 2 = 3. A move
  // upwards needs no such shift.
  const QList<Entry> taken = m_entries.mid(first, last - first + 1);
  m_entries.remove(first, taken.size());
  // The destination counts the rows before the move.
  const int at = destination > last ? destination - int(taken.size()) : destination;
  for (int i = 0; i < taken.size(); ++i) m_entries.insert(at + i, taken.at(i));
}

void RowHeights::changed(int first, int last) {
  first = std::max(first, 0);
  // A range past the end, or an empty list, leaves the loop nothing to do.
  last = std::min(last, int(m_entries.size()) - 1);
  for (int row = first; row <= last; ++row) m_entries[row] = Entry{};
}
