#pragma once

#include <functional>
#include <optional>

#include <QObject>

#include "support/clock.h"

class QWidget;

// Runs an action when a widget is held down with the left button (the
// toolkit's long press, on the clock, so tests drive it) or right-clicked,
// the desktop's usual way of asking the same. A right-click on a text that
// shows a selection opens the selection's own menu instead. Lives as long as
// the widget.
class LongPressWatch : public QObject {
  Q_OBJECT
 public:
  static constexpr std::chrono::milliseconds kHold{500};
  static void attach(QWidget* target, std::function<void()> action);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  LongPressWatch(QWidget* target, std::function<void()> action);
  void cancel();

  std::function<void()> m_action;
  std::optional<Clock::TimerId> m_timer;
};
