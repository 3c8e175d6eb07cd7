#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QObject>

#include "support/clock.h"

// A periodic tick on Clock (so tests drive the code screen's countdown and
// cursor blink): `onTick` runs every `interval` from start() until cancel().
// Owned by the widget whose state it ticks; a tick never outlives it.
class CountdownTicker : public QObject {
  Q_OBJECT
 public:
  CountdownTicker(std::chrono::milliseconds interval, std::function<void()> onTick, QObject* parent);
  ~CountdownTicker() override;

  // Starts ticking afresh (a running tick sequence is cancelled first).
  void start();
  void cancel();

 private:
  void schedule();

  std::chrono::milliseconds m_interval;
  std::function<void()> m_onTick;
  Clock* m_clock = nullptr;  // the clock the pending tick waits on
  std::optional<Clock::TimerId> m_pending;
  quint64 m_generation = 0;  // ticks booked before the last cancel() do nothing
};
