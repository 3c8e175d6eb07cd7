#include "widgets/wheel_pull.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

WheelPull::WheelPull(QAbstractScrollArea* area) : QObject(area), m_area(area) {
  // The wheel reaches the viewport first; the list would scroll it away.
  area->viewport()->installEventFilter(this);
}

WheelPull::WheelPull(QWidget* content) : QObject(content) { content->installEventFilter(this); }

void WheelPull::follow(QWidget* overlay) { overlay->installEventFilter(this); }

bool WheelPull::atTop() const {
  return !m_area || m_area->verticalScrollBar()->value() == m_area->verticalScrollBar()->minimum();
}

bool WheelPull::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  const int upward = static_cast<QWheelEvent*>(event)->angleDelta().y();
  if (upward <= 0 || !atTop()) {
    m_pull = 0;
    return false;
  }
  m_pull += upward;
  if (m_pull >= kPullDistance) {
    m_pull = 0;
    emit pulled();
  }
  event->accept();
  return true;
}
