#include "support/countdown_ticker.h"

#include <QPointer>

CountdownTicker::CountdownTicker(std::chrono::milliseconds interval, std::function<void()> onTick, QObject* parent)
    : QObject(parent), m_interval(interval), m_onTick(std::move(onTick)) {}

CountdownTicker::~CountdownTicker() { cancel(); }

void CountdownTicker::start() {
  cancel();
  schedule();
}

void CountdownTicker::cancel() {
  ++m_generation;
  if (!m_pending) return;
  // A test may have swapped clocks since; the generation guard covers a tick left on a clock that is gone.
  if (&Clock::current() == m_clock) m_clock->cancel(*m_pending);
  m_pending.reset();
}

void CountdownTicker::schedule() {
  m_clock = &Clock::current();
  const Clock::TimerId id = m_clock->callAfter(m_interval, [self = QPointer(this), generation = m_generation] {
    if (!self || self->m_generation != generation) return;
    // The next tick is booked before this one runs, so a handler that cancels removes it.
    self->schedule();
    self->m_onTick();
  });
  m_pending = id;
}
