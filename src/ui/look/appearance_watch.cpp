/*
 * Runs a widget's refresh callback on two triggers: the shared appearance signal, and events
 * caught by filters on the widget and its window. Show and ParentChange first move the window
 * filter, then compare widths.
 */
#include "look/appearance_watch.h"

#include <QEvent>
#include <QWidget>

#include "look/root_appearance.h"

void AppearanceWatch::attach(QWidget* target, std::function<void()> refresh) {
  new AppearanceWatch(target, std::move(refresh));
}

AppearanceWatch::AppearanceWatch(QWidget* target, std::function<void()> refresh)
    : QObject(target), m_target(target), m_refresh(std::move(refresh)) {
  connect(&RootAppearance::instance(), &RootAppearance::changed, this, [this] { m_refresh(); });
  target->installEventFilter(this);
  followWindow();
  m_windowWidth = target->window()->width();
  // The width is stored before this first call, so a later resize that changes only the height
  // refreshes nothing.
  m_refresh();
}

void AppearanceWatch::followWindow() {
  QWidget* window = m_target->window();
  if (window == m_window) return;
  // A target that is its own window keeps its filter, which also catches Show and ParentChange.
  if (m_window && m_window != m_target) m_window->removeEventFilter(this);
  m_window = window;
  if (window != m_target) window->installEventFilter(this);
}

bool AppearanceWatch::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == m_target && (type == QEvent::ParentChange || type == QEvent::Show)) {
    followWindow();
    refreshIfWidthChanged();
  } else if (watched == m_window && type == QEvent::Resize) {
    refreshIfWidthChanged();
  }
  return false;
}

void AppearanceWatch::refreshIfWidthChanged() {
  const int width = m_target->window()->width();
  if (width == m_windowWidth) return;
  m_windowWidth = width;
  m_refresh();
}
