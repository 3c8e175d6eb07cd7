#pragma once

#include <QListView>

// A list whose current row answers the keyboard as a click answers the
// pointer. Every key is first offered to the current row's delegate, whose
// editorEvent() reads its own key map (a card's buttons); then Enter, Return
// and Space report the row through keyActivated, and the menu key or
// Shift+F10 asks for the row's menu. The view's own `activated` is left
// alone: it also follows a double-click, and a single click where the
// desktop's style says so, which the pointer's handling reports already.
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
};
