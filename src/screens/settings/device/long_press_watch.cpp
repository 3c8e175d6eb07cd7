#include "settings/device/long_press_watch.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

void LongPressWatch::attach(QWidget* target, std::function<void()> action) {
  new LongPressWatch(target, std::move(action));
}

LongPressWatch::LongPressWatch(QWidget* target, std::function<void()> action)
    : QObject(target), m_action(std::move(action)) {
  target->installEventFilter(this);
  // Selectable labels inside the row take the presses themselves.
  for (QWidget* child : target->findChildren<QWidget*>()) child->installEventFilter(this);
}

void LongPressWatch::cancel() {
  if (m_timer) Clock::current().cancel(*m_timer);
  m_timer.reset();
}

bool LongPressWatch::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      const auto* press = static_cast<QMouseEvent*>(event);
      cancel();
      if (press->button() == Qt::RightButton) {
        m_action();
        return true;
      }
      if (press->button() == Qt::LeftButton)
        m_timer = Clock::current().callAfter(kHold, [this, alive = QPointer<LongPressWatch>(this)] {
          if (!alive) return;
          m_timer.reset();
          m_action();
        });
      break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Hide: cancel(); break;
    case QEvent::ContextMenu: return true;  // the right click already copied
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
