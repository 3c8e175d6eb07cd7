#pragma once

#include <map>

#include "support/clock.h"

// A clock that stands still until the test moves it, so countdowns and waits of
// seconds or minutes run in no time. Installs itself while it lives.
class ManualClock : public Clock {
 public:
  explicit ManualClock(QDateTime start = QDateTime::currentDateTime());
  ~ManualClock() override;

  QDateTime now() const override { return m_now; }
  TimerId callAfter(std::chrono::milliseconds delay, std::function<void()> action) override;
  void cancel(TimerId id) override;

  // Moves time forward by `step`, running every action that falls due, in the
  // order of their due times (actions may schedule further ones).
  void advance(std::chrono::milliseconds step);
  size_t pendingTimers() const { return m_timers.size(); }

 private:
  struct Pending {
    QDateTime due;
    std::function<void()> action;
  };
  QDateTime m_now;
  TimerId m_nextId = 0;
  std::map<TimerId, Pending> m_timers;
};
