#include "settings/device/long_press_watch.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTextEdit>
#include <QWidget>

namespace {

// Whether `watched` (a text, or the viewport a text edit reads the mouse
// through) shows a selection of the user's.
bool holdsSelection(QObject* watched) {
  for (QObject* at = watched; at; at = at->parent()) {
    if (const auto* edit = qobject_cast<const QTextEdit*>(at)) return edit->textCursor().hasSelection();
    if (const auto* label = qobject_cast<const QLabel*>(at)) return label->hasSelectedText();
    if (at->isWidgetType() && static_cast<QWidget*>(at)->isWindow()) break;
  }
  return false;
}

}  // namespace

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
        // On a selection it opens the selection's standard menu (Copy, Select
        // All) instead: the menu event that follows the press is let through.
        if (!holdsSelection(watched)) m_action();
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
    case QEvent::ContextMenu:
      // The right click already copied, unless it asked for a selection's menu;
      // the keyboard's menu key always opens the menu of the text it is in.
      return static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse && !holdsSelection(watched);
    default: break;
  }
  return QObject::eventFilter(watched, event);
}
