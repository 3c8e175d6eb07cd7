#include "support/clock.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

namespace {

Clock*& installedClock() {
  static Clock* clock = nullptr;
  return clock;
}

struct ClockSleep {
  Clock& clock;
  std::chrono::milliseconds delay;

  bool await_ready() const noexcept { return delay.count() <= 0; }
  void await_suspend(std::coroutine_handle<> waiting) {
    clock.callAfter(delay, [waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}
};

QHash<Clock::TimerId, QPointer<QTimer>>& systemTimers() {
  static QHash<Clock::TimerId, QPointer<QTimer>> timers;
  return timers;
}

}  // namespace

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay) { co_await ClockSleep{*this, delay}; }

Clock& Clock::current() {
  static SystemClock systemClock;
  Clock* installed = installedClock();
  return installed ? *installed : systemClock;
}

void Clock::install(Clock* clock) { installedClock() = clock; }

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

Clock::TimerId SystemClock::callAfter(std::chrono::milliseconds delay, std::function<void()> action) {
  static TimerId nextId = 0;
  const TimerId id = ++nextId;
  // Parented to the application so a wait still pending when it ends is freed with it.
  auto* timer = new QTimer(QCoreApplication::instance());
  timer->setSingleShot(true);
  timer->setTimerType(Qt::PreciseTimer);
  QObject::connect(timer, &QTimer::timeout, timer, [timer, id, action = std::move(action)] {
    systemTimers().remove(id);
    timer->deleteLater();
    action();
  });
  systemTimers().insert(id, timer);
  timer->start(delay);
  return id;
}

void SystemClock::cancel(TimerId id) {
  QPointer<QTimer> timer = systemTimers().take(id);
  if (!timer) return;
  // Stopped at once: the deletion waits for the event loop, which a caller
  // that only processes events (never returning to a loop) does not reach.
  timer->stop();
  timer->deleteLater();
}
