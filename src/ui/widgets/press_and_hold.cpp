/*
 * Filters the mouse events of a widget and its children and reports each left press as a tap, a
 * long press or neither. The press starts a timer; whichever comes first, its end, a drag or the
 * release, clears `m_pressed` and so settles the outcome.
 */
#include "widgets/press_and_hold.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTimer>
#include <QWidget>

PressAndHold* PressAndHold::watch(QWidget* target) { return new PressAndHold(target); }

PressAndHold::PressAndHold(QWidget* target) : QObject(target), m_target(target), m_hold(new QTimer(this)) {
  m_hold->setSingleShot(true);
  m_hold->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
  connect(m_hold, &QTimer::timeout, this, [this] {
    // Cleared first, so the release that follows a long press is not reported as a tap as well.
    m_pressed = false;
    emit longPressed();
  });
  target->installEventFilter(this);
  for (QWidget* child : target->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool PressAndHold::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) break;
      m_pressed = true;
      // Kept in global coordinates, because the events may come from different widgets, each with
      // its own local ones.
      m_pressedAt = mouse->globalPosition();
      m_hold->start();
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Dragging (to select a text, say) is neither a tap nor a long press.
      if (m_pressed && (mouse->globalPosition() - m_pressedAt).manhattanLength() >
                           QGuiApplication::styleHints()->startDragDistance()) {
        m_pressed = false;
        m_hold->stop();
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !m_pressed) break;
      // A release that a child ignores goes on to its parent, which is filtered too; the cleared
      // flag lets only the first one count.
      m_pressed = false;
      m_hold->stop();
      // Letting go outside the target gives no signal at all.
      if (m_target->rect().contains(m_target->mapFromGlobal(mouse->globalPosition().toPoint()))) emit tapped();
      break;
    }
    case QEvent::ContextMenu: emit longPressed(); return true;
    default: break;
  }
  // Passes the event on, so buttons and texts inside still react to it.
  return QObject::eventFilter(watched, event);
}
