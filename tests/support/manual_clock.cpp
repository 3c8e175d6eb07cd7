/*
 * Files each action under its due time and, when advanced, steps the clock from one due time to
 * the next, so an action sees its own due time as now.
 */
#include "support/manual_clock.h"

#include <QCoreApplication>

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start)) { Clock::install(this); }

ManualClock::~ManualClock() { Clock::install(nullptr); }

Clock::TimerId ManualClock::callAfter(std::chrono::milliseconds delay, std::function<void()> action) {
  const TimerId id = ++m_nextId;
  m_timers.emplace(id, Pending{m_now.addMSecs(delay.count()), std::move(action)});
  return id;
}

void ManualClock::cancel(TimerId id) { m_timers.erase(id); }

void ManualClock::advance(std::chrono::milliseconds step) {
  const QDateTime target = m_now.addMSecs(step.count());
  for (;;) {
    // Searched afresh each round, as actions may add or cancel timers. On equal due times the
    // strict comparison keeps the lower id, scheduled first.
    auto next = m_timers.end();
    for (auto it = m_timers.begin(); it != m_timers.end(); ++it) {
      if (it->second.due <= target && (next == m_timers.end() || it->second.due < next->second.due)) next = it;
    }
    if (next == m_timers.end()) break;
    m_now = next->second.due;
    std::function<void()> action = std::move(next->second.action);
    // Erased before it runs, so the action can change the map freely.
    m_timers.erase(next);
    action();
    QCoreApplication::processEvents();
  }
  m_now = target;
}
