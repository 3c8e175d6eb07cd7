#pragma once

#include <QListView>

// A list whose current row answers the keyboard as a click answers the
// pointer. Every key is first offered to the current row's delegate, whose
// editorEvent() reads its own key map (a card's buttons); then Enter, Return
// and Space report the row through the view's `activated`, and the menu key
// or Shift+F10 asks for the row's menu. A double-click is no activation, so a
// row chosen by the pointer is chosen once.
class KeyboardListView : public QListView {
  Q_OBJECT
 public:
  explicit KeyboardListView(QWidget* parent = nullptr);

 signals:
  // The menu of the current row, from the keyboard.
  void rowMenuRequested(int row);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};
