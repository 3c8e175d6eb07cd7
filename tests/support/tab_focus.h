#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Presses Tab, from wherever the focus is in `within`'s window, until `target`
// has the focus; false when it never comes within `limit` presses. A window
// the focus has left (to a menu that closed, say) is made active first, as
// the person's return to it would.
inline bool tabTo(QWidget* within, QWidget* target, int limit = 80) {
  QWidget* window = within->window();
  if (QApplication::activeWindow() != window) {
    window->activateWindow();
    QApplication::processEvents();
  }
  for (int step = 0; step < limit && !target->hasFocus(); ++step) {
    QWidget* from = QApplication::focusWidget();
    QTest::keyClick(from && from->window() == window ? from : within, Qt::Key_Tab);
  }
  return target->hasFocus();
}
