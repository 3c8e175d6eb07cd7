/*
 * Sums outward wheel turns made at the chosen end and emits pulled when the sum reaches
 * kPullDistance.
 */
#include "widgets/wheel_pull.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

WheelPull::WheelPull(QAbstractScrollArea* area, End end) : QObject(area), m_area(area), m_end(end) {
  // The wheel reaches the viewport first; the list would scroll it away.
  area->viewport()->installEventFilter(this);
}

WheelPull::WheelPull(QWidget* content) : QObject(content) { content->installEventFilter(this); }

void WheelPull::follow(QWidget* overlay) { overlay->installEventFilter(this); }

bool WheelPull::atEnd() const {
  if (!m_area) return true;
  const QScrollBar* bar = m_area->verticalScrollBar();
  return bar->value() == (m_end == End::Top ? bar->minimum() : bar->maximum());
}

bool WheelPull::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
  const int upward = static_cast<QWheelEvent*>(event)->angleDelta().y();
  const int outward = m_end == End::Top ? upward : -upward;
  // An inward or sideways turn, or one away from the end, starts the sum again and goes on to the
  // content.
  if (outward <= 0 || !atEnd()) {
    m_pull = 0;
    return false;
  }
  m_pull += outward;
  // Turns of 120 sum to 120, 240, 360, and the third fires; any excess is dropped.
  if (m_pull >= kPullDistance) {
    m_pull = 0;
    emit pulled();
  }
  event->accept();
  return true;
}
