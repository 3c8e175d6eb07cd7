#pragma once

#include <QListView>

class QScrollArea;

// A list whose current row answers the keyboard as a click answers the
// pointer. Every key is first offered to the current row's delegate, whose
// editorEvent() reads its own key map (a card's buttons); then Enter, Return
// and Space report the row through keyActivated, and the menu key or
// Shift+F10 asks for the row's menu. The view's own `activated` is left
// alone: it also follows a double-click, and a single click where the
// desktop's style says so, which the pointer's handling reports already.
//
// A list laid out at its full height inside a page that scrolls as a whole
// never scrolls itself, so a row the keyboard makes current is brought into
// sight by every scroll area around it (so is the current row when Tab or
// Shift+Tab reaches the list), and PageUp and PageDown move by what the page
// shows of the list; a click leaves the page where it is.
class KeyboardListView : public QListView {
  Q_OBJECT
 public:
  explicit KeyboardListView(QWidget* parent = nullptr);

 signals:
  // The current row, chosen from the keyboard.
  void keyActivated(int row);
  // The menu of the current row, from the keyboard.
  void rowMenuRequested(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  bool offerToCurrentRow(QKeyEvent* event);
  // The innermost scroll area whose page holds this list, none when the list scrolls itself.
  QScrollArea* pageArea() const;
  void bringCurrentRowIntoSight();
};
