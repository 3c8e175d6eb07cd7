/*
 * Stacks the rows of a one-column model by a table of running tops, from which painting, hit
 * testing, scrolling and the keyboard all take their positions. doItemsLayout fills the table from
 * rowHeight() and then lets the base class set the scroll range from it. Model changes and resizes
 * merely schedule a layout, so for a while the table may describe more or fewer rows than the
 * model has; look-ups by position therefore stop at the smaller count. The table holds at least
 * one number at all times, which lets last() be read without a check.
 */
#include "lists/row_stack_view.h"

#include <algorithm>

#include <QAccessible>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include "lists/row_stack_accessible.h"

RowStackView::RowStackView(QWidget* parent) : QAbstractItemView(parent) {
  // A static local is set once, so the factory is installed with the first view and not again for
  // later ones.
  static const bool accessibleInstalled = (QAccessible::installFactory(&RowStackAccessible::create), true);
  Q_UNUSED(accessibleInstalled);
  // The scroll bars' values are used directly as pixel offsets into the contents.
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

int RowStackView::rowHeight(int row) const {
  const QModelIndex index = model()->index(row, 0, rootIndex());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  return itemDelegateForIndex(index)->sizeHint(option, index).height();
}

void RowStackView::doItemsLayout() {
  const int rows = model() ? model()->rowCount(rootIndex()) : 0;
  // One more than the rows: heights 40 and 60 give tops 0, 40 and 100, and a row's height is the
  // difference of two neighbours.
  m_tops.resize(rows + 1);
  int top = 0;
  for (int row = 0; row < rows; ++row) {
    m_tops[row] = top;
    // A negative height would break the ascending order that the binary search in rowAtContentsY
    // relies on.
    top += std::max(0, rowHeight(row));
  }
  m_tops[rows] = top;
  m_rowsAwaitLayout = false;
  forgetAccessibleRows();
  QAbstractItemView::doItemsLayout();  // the scroll range, then a repaint
}

QSize RowStackView::contentsSize() const { return {viewport()->width(), m_tops.last()}; }

QRect RowStackView::visualRect(const QModelIndex& index) const {
  if (!index.isValid() || index.parent() != rootIndex() || index.column() != 0) return {};
  const int row = index.row();
  // A row inserted since the last layout has no place yet.
  if (row >= laidOutRows()) return {};
  // With tops 100 and 160 and the list scrolled by 30, the row is at y 70 and 60 high.
  return {-horizontalOffset(), m_tops.at(row) - verticalOffset(), viewport()->width(),
          m_tops.at(row + 1) - m_tops.at(row)};
}

int RowStackView::rowAtContentsY(int y) const {
  // After rows are removed the table is too long until the next layout, and a row past the model's
  // end must not be returned.
  const int rows = std::min(laidOutRows(), model() ? model()->rowCount(rootIndex()) : 0);
  if (y < 0 || rows <= 0 || y >= m_tops.at(rows)) return -1;
  // The last row whose top is at or above `y`.
  const auto after = std::upper_bound(m_tops.cbegin(), m_tops.cbegin() + rows, y);
  // With tops 0, 40, 40 for three rows, y 39 gives row 0 and y 40 gives row 2: row 1 has no height
  // and cannot be hit.
  return int(after - m_tops.cbegin()) - 1;
}

QModelIndex RowStackView::indexAt(const QPoint& point) const {
  // The row search looks at y alone, so x is checked here.
  if (point.x() < 0 || point.x() >= viewport()->width()) return {};
  const int row = rowAtContentsY(point.y() + verticalOffset());
  return row < 0 ? QModelIndex() : model()->index(row, 0, rootIndex());
}

void RowStackView::scrollTo(const QModelIndex& index, ScrollHint hint) {
  const QRect rect = visualRect(index);
  if (!rect.isValid()) return;
  QScrollBar* bar = verticalScrollBar();
  const int height = viewport()->height();
  const int toTop = bar->value() + rect.top();
  // QRect's bottom() is the last pixel inside, hence the 1. In a viewport 300 high scrolled to
  // 100, a row at 280 and 50 high has bottom 329, so the bar goes to 130 and the row ends at the
  // lower edge.
  const int toBottom = bar->value() + rect.bottom() + 1 - height;
  switch (hint) {
    case PositionAtTop: bar->setValue(toTop); break;
    case PositionAtBottom: bar->setValue(toBottom); break;
    case PositionAtCenter: bar->setValue(bar->value() + rect.center().y() - height / 2); break;
    case EnsureVisible:
      // A row taller than the viewport cannot fit, so its top is shown. A row wholly in view
      // leaves the bar alone.
      if (rect.top() < 0 || rect.height() > height)
        bar->setValue(toTop);
      else if (rect.bottom() >= height)
        bar->setValue(toBottom);
      break;
  }
}

QModelIndex RowStackView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers) {
  const int rows = model() ? model()->rowCount(rootIndex()) : 0;
  if (rows == 0) return {};
  const QModelIndex current = currentIndex();
  // Without a current row, -1 makes MoveNext land on row 0, while MovePrevious is sent to the last
  // row.
  int row = current.isValid() ? current.row() : -1;
  const QRect rect = visualRect(current);
  switch (cursorAction) {
    case MoveUp:
    case MovePrevious: row = row < 0 ? rows - 1 : row - 1; break;
    case MoveDown:
    case MoveNext: row = row + 1; break;
    // Going above the contents gives -1, which the clamp at the end turns into row 0.
    case MovePageUp: row = rect.isValid() ? rowAtContentsY(m_tops.at(row) - viewport()->height()) : 0; break;
    case MovePageDown:
      row = rect.isValid() ? rowAtContentsY(m_tops.at(row) + viewport()->height()) : rows - 1;
      // Past the contents the look-up gives -1 as well, but here that means the last row and must
      // be set before the clamp.
      if (row < 0) row = rows - 1;
      break;
    case MoveHome: row = 0; break;
    case MoveEnd: row = rows - 1; break;
    default: break;
  }
  return model()->index(std::clamp(row, 0, rows - 1), 0, rootIndex());
}

int RowStackView::horizontalOffset() const { return horizontalScrollBar()->value(); }

int RowStackView::verticalOffset() const { return verticalScrollBar()->value(); }

bool RowStackView::isIndexHidden(const QModelIndex&) const { return false; }

void RowStackView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
  if (!selectionModel()) return;
  const QRect area = rect.normalized();
  const int first = rowAtContentsY(area.top() + verticalOffset());
  const int last = rowAtContentsY(area.bottom() + verticalOffset());
  // With either end outside the rows, the command still runs on an empty selection, so one that
  // clears first deselects what was selected.
  if (first < 0 || last < 0) {
    selectionModel()->select(QItemSelection(), command);
    return;
  }
  const QItemSelection selection(model()->index(first, 0, rootIndex()), model()->index(last, 0, rootIndex()));
  selectionModel()->select(selection, command);
}

QRegion RowStackView::visualRegionForSelection(const QItemSelection& selection) const {
  QRegion region;
  for (const QItemSelectionRange& range : selection) {
    if (range.parent() != rootIndex()) continue;
    const QRect top = visualRect(model()->index(range.top(), 0, rootIndex()));
    const QRect bottom = visualRect(model()->index(range.bottom(), 0, rootIndex()));
    // Rows are stacked without gaps, so the rectangles of a range's first and last rows span all
    // between them.
    if (top.isValid() && bottom.isValid()) region += top.united(bottom);
  }
  return region;
}

void RowStackView::updateGeometries() {
  QScrollBar* bar = verticalScrollBar();
  const int height = viewport()->height();
  // A wheel's notch moves by the first row's height, as a list view's does.
  bar->setSingleStep(laidOutRows() > 0 ? std::max(1, m_tops.at(1)) : 20);
  bar->setPageStep(height);
  // Contents of 1000 in a viewport of 300 scroll from 0 to 700; contents that fit do not scroll.
  bar->setRange(0, std::max(0, m_tops.last() - height));
  horizontalScrollBar()->setRange(0, 0);
  QAbstractItemView::updateGeometries();
}

void RowStackView::paintEvent(QPaintEvent* event) {
  // A pending layout runs first, so the rows are painted at places that match the model.
  executeDelayedItemsLayout();
  if (!model()) return;
  QPainter painter(viewport());
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  // Each row starts again from this state, or one row's selection and focus flags would carry over
  // to the next.
  const QStyle::State base = option.state;
  const QRect area = event->rect();
  const int rows = std::min(laidOutRows(), model()->rowCount(rootIndex()));
  const QModelIndex current = currentIndex();
  for (int row = std::max(0, rowAtContentsY(area.top() + verticalOffset())); row < rows; ++row) {
    const QModelIndex index = model()->index(row, 0, rootIndex());
    option.rect = visualRect(index);
    // Tops ascend, so no later row can reach the area either.
    if (option.rect.top() > area.bottom()) break;
    option.state = base;
    if (selectionModel() && selectionModel()->isSelected(index)) option.state |= QStyle::State_Selected;
    if (index == current && hasFocus()) option.state |= QStyle::State_HasFocus;
    itemDelegateForIndex(index)->paint(&painter, option, index);
  }
}

void RowStackView::resizeEvent(QResizeEvent* event) {
  // Rows follow the width; the range follows the height at once.
  QAbstractItemView::resizeEvent(event);
  if (event->size() != event->oldSize()) scheduleDelayedItemsLayout();
}

void RowStackView::rowsInserted(const QModelIndex& parent, int start, int end) {
  // Set ahead of the base class's handling, so code that runs during it already sees that the
  // table is out of date.
  m_rowsAwaitLayout = true;
  forgetAccessibleRows();
  scheduleDelayedItemsLayout();
  QAbstractItemView::rowsInserted(parent, start, end);
}

void RowStackView::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) {
  // The rows are still in the model here, so the base class can choose another current row while
  // the layout waits until they are gone.
  QAbstractItemView::rowsAboutToBeRemoved(parent, start, end);
  m_rowsAwaitLayout = true;
  forgetAccessibleRows();
  scheduleDelayedItemsLayout();
}

void RowStackView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
  // A changed row may take another height.
  scheduleDelayedItemsLayout();
  QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}

void RowStackView::reset() {
  // Back to a table of no rows, so no old place is given out before the next layout.
  m_tops = {0};
  m_rowsAwaitLayout = true;
  forgetAccessibleRows();
  QAbstractItemView::reset();
  scheduleDelayedItemsLayout();
}

// The rows' interfaces name rows by their place.
void RowStackView::forgetAccessibleRows() {
  // The cast gives null when there is no interface or one of another kind.
  if (auto* accessible = dynamic_cast<RowStackAccessible*>(QAccessible::queryAccessibleInterface(this)))
    accessible->forgetRows();
}
