#include "navigation/route_result.h"

#include <QTimer>

void RouteResult::deliver(const QVariant& result) {
  if (m_scheduled) return;
  m_scheduled = true;
  m_value = result;
  // No context object: the delivery must happen even when the navigator is gone.
  QTimer::singleShot(0, [self = shared_from_this()] { self->resumeWaiters(); });
}

void RouteResult::deliverNow(const QVariant& result) {
  if (m_scheduled) return;
  m_scheduled = true;
  m_value = result;
  resumeWaiters();
}

void RouteResult::resumeWaiters() {
  m_delivered = true;
  std::vector<std::coroutine_handle<>> waiters = std::move(m_waiters);
  m_waiters.clear();
  for (std::coroutine_handle<> waiting : waiters) waiting.resume();
}
