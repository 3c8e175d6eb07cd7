#include "lists/keyboard_list_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>

KeyboardListView::KeyboardListView(QWidget* parent) : QListView(parent) { setFocusPolicy(Qt::StrongFocus); }

void KeyboardListView::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  if (!current.isValid() || !model()) {
    QListView::keyPressEvent(event);
    return;
  }
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(current);
  option.state |= QStyle::State_HasFocus;
  if (itemDelegateForIndex(current)->editorEvent(event, model(), option, current)) {
    event->accept();
    return;
  }
  const bool shiftF10 = event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Select:
      if (event->modifiers() & ~Qt::KeypadModifier) break;
      emit activated(current);
      event->accept();
      return;
    case Qt::Key_Menu:
      emit rowMenuRequested(current.row());
      event->accept();
      return;
    default:
      if (shiftF10) {
        emit rowMenuRequested(current.row());
        event->accept();
        return;
      }
  }
  QListView::keyPressEvent(event);
}

void KeyboardListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The view's own handling (the second release is then no click), without
  // the activation it reports: the first click has answered already.
  const QSignalBlocker quiet(this);
  QListView::mouseDoubleClickEvent(event);
}
