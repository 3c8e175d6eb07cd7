#pragma once

#include <chrono>
#include <coroutine>
#include <functional>

#include <qcoro/qcorotask.h>
#include <QDateTime>

// The time source of every timed step (countdowns, minimum waits, time-outs).
// The application runs on the system clock; tests install a clock they drive.
class Clock {
 public:
  using TimerId = quint64;

  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
  // Calls `action` once, on the event loop, after `delay`, unless cancelled first.
  virtual TimerId callAfter(std::chrono::milliseconds delay, std::function<void()> action) = 0;
  virtual void cancel(TimerId id) = 0;

  // Awaitable wait of `delay` on this clock.
  QCoro::Task<> sleep(std::chrono::milliseconds delay);

  static Clock& current();
  // Makes `clock` the current one (nullptr restores the system clock); not owned.
  static void install(Clock* clock);
};

class SystemClock : public Clock {
 public:
  QDateTime now() const override;
  TimerId callAfter(std::chrono::milliseconds delay, std::function<void()> action) override;
  void cancel(TimerId id) override;
};
