#pragma once

#include <QObject>
#include <QPointF>

class QTimer;
class QWidget;

// Tells a tap from a long press on a widget and everything inside it: the
// left button held for the platform's press-and-hold interval, or a
// context-menu click (the desktop's long press), is a long press; a click
// released before that is a tap. A context click is taken, so selectable
// texts inside show no menu of their own there.
class PressAndHold : public QObject {
  Q_OBJECT
 public:
  // Watches `target` and the children it has now; lives as long as `target`.
  static PressAndHold* watch(QWidget* target);

 signals:
  void tapped();
  void longPressed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit PressAndHold(QWidget* target);

  QWidget* m_target;
  QTimer* m_hold;
  QPointF m_pressedAt;
  bool m_pressed = false;
};
