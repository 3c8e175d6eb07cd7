#pragma once

#include <QAbstractItemView>
#include <QList>

// A list of one column whose rows have heights of their own, stacked top to
// bottom and scrolled by the pixel. It lays its rows out from rowHeight(),
// which a list that keeps its rows' heights answers with a look-up, so that
// laying out 10,000 rows is a pass over numbers (QListView makes an index and
// asks the delegate for every row at each layout). A row's rectangle is the
// room the last layout gave it.
class RowStackView : public QAbstractItemView {
  Q_OBJECT

 public:
  explicit RowStackView(QWidget* parent = nullptr);

  QRect visualRect(const QModelIndex& index) const override;
  void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
  QModelIndex indexAt(const QPoint& point) const override;
  void doItemsLayout() override;
  // All rows as last laid out, the viewport's width wide.
  QSize contentsSize() const;
  // Whether rows came or went since the last layout, which has yet to place them.
  bool rowsAwaitLayout() const { return m_rowsAwaitLayout; }

 protected:
  // The height of `row` in a layout: by default the delegate's size hint.
  virtual int rowHeight(int row) const;

  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  int horizontalOffset() const override;
  int verticalOffset() const override;
  bool isIndexHidden(const QModelIndex& index) const override;
  void setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) override;
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
  void updateGeometries() override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void rowsInserted(const QModelIndex& parent, int start, int end) override;
  void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;
  void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles = QList<int>()) override;
  void reset() override;

 private:
  int laidOutRows() const { return int(m_tops.size()) - 1; }
  // The row laid out at `y` of the contents, -1 for none.
  int rowAtContentsY(int y) const;
  void forgetAccessibleRows();

  // Each row's top in the contents, then the bottom of the last one.
  QList<int> m_tops{0};
  bool m_rowsAwaitLayout = false;
};
