#include "lists/keyboard_list_view.h"

#include <algorithm>

#include <QFocusEvent>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>

#include "widgets/keyboard_focus.h"

namespace {

// The room kept between a row the keyboard moved to and the edge of the page's view.
constexpr int kKeyboardRowSightMargin = 8;

// How much of the top of `area`'s viewport a bar pinned over it hides (a
// collapsing page header): the shown siblings stacked above the area that
// span the viewport's top edge.
int keyboardRowCoveredTop(const QScrollArea* area) {
  const QWidget* parent = area->parentWidget();
  if (!parent) return 0;
  const QRect view(area->viewport()->mapTo(parent, QPoint(0, 0)), area->viewport()->size());
  int covered = 0;
  bool stackedAbove = false;
  for (const QObject* child : parent->children()) {
    if (child == area) {
      stackedAbove = true;
      continue;
    }
    const auto* widget = qobject_cast<const QWidget*>(child);
    if (!stackedAbove || !widget || widget->isWindow() || !widget->isVisible()) continue;
    const QRect over = widget->geometry();
    if (over.top() <= view.top() && over.left() <= view.left() && over.right() >= view.right())
      covered = std::max(covered, over.bottom() + 1 - view.top());
  }
  return std::min(covered, view.height() / 2);
}

}  // namespace

KeyboardListView::KeyboardListView(QWidget* parent) : QListView(parent) { setFocusPolicy(Qt::StrongFocus); }

void KeyboardListView::keyPressEvent(QKeyEvent* event) {
  const QPersistentModelIndex before = currentIndex();
  if (offerToCurrentRow(event)) {
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
  if (currentIndex() != before) bringCurrentRowIntoSight();
}

void KeyboardListView::focusInEvent(QFocusEvent* event) {
  QListView::focusInEvent(event);
  // A page's scroll area follows only the Tab that passes through it, not one from a bar outside it.
  if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason) bringCurrentRowIntoSight();
}

bool KeyboardListView::offerToCurrentRow(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !model()) return false;
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(current);
  option.state |= QStyle::State_HasFocus;
  if (itemDelegateForIndex(current)->editorEvent(event, model(), option, current)) return true;
  if (pressesFocused(event)) {
    emit keyActivated(current.row());
    return true;
  }
  const bool menuKey =
      event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (menuKey) {
    emit rowMenuRequested(current.row());
    return true;
  }
  return false;
}

QModelIndex KeyboardListView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  const bool byPage = action == MovePageUp || action == MovePageDown;
  // A list laid out at its full height: a page of its own viewport would be every row.
  const bool fullHeight = verticalScrollBar()->maximum() == 0;
  const QScrollArea* area = byPage && fullHeight ? pageArea() : nullptr;
  const QModelIndex current = currentIndex();
  if (!area || !current.isValid()) return QListView::moveCursor(action, modifiers);
  const int step = std::max(1, area->viewport()->height() - keyboardRowCoveredTop(area) - 2 * kKeyboardRowSightMargin);
  const QRect row = visualRect(current);
  const int y = row.center().y() + (action == MovePageDown ? step : -step);
  const QModelIndex target = indexAt(QPoint(row.center().x(), std::clamp(y, 0, viewport()->height() - 1)));
  if (target.isValid()) return target;
  return QListView::moveCursor(action == MovePageDown ? MoveEnd : MoveHome, modifiers);
}

QScrollArea* KeyboardListView::pageArea() const {
  for (QWidget* outer = parentWidget(); outer; outer = outer->parentWidget())
    if (auto* area = qobject_cast<QScrollArea*>(outer); area && area->widget() && area->widget()->isAncestorOf(this))
      return area;
  return nullptr;
}

void KeyboardListView::bringCurrentRowIntoSight() {
  const QRect row = visualRect(currentIndex());
  if (row.isEmpty()) return;
  // Innermost first: each outer area then sees where the inner one left the row.
  for (QWidget* outer = parentWidget(); outer; outer = outer->parentWidget()) {
    auto* area = qobject_cast<QScrollArea*>(outer);
    if (!area || !area->widget() || !area->widget()->isAncestorOf(this)) continue;
    const QRect inPage(viewport()->mapTo(area->widget(), row.topLeft()), row.size());
    const int x = inPage.center().x();
    area->ensureVisible(x, inPage.bottom(), 0, kKeyboardRowSightMargin);
    // The top wins over the bottom when the row is taller than the view.
    area->ensureVisible(x, inPage.top(), 0, keyboardRowCoveredTop(area) + kKeyboardRowSightMargin);
  }
}
