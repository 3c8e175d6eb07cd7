#include "lists/keyboard_list_view.h"

#include <QKeyEvent>

#include "widgets/keyboard_focus.h"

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
  if (pressesFocused(event)) {
    emit keyActivated(current.row());
    event->accept();
    return;
  }
  const bool menuKey =
      event->key() == Qt::Key_Menu || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier);
  if (menuKey) {
    emit rowMenuRequested(current.row());
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}
