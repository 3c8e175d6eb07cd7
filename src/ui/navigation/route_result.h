#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include <QVariant>

// The result of one route, delivered once when the route leaves the stack
// (a null QVariant when it was removed without a result). Delivery happens in
// a later step of the event loop, so an opener that resumes on it never runs
// in the middle of the navigator's own change of the stack.
class RouteResult : public std::enable_shared_from_this<RouteResult> {
 public:
  // Delivers `result` in a later step of the event loop.
  void deliver(const QVariant& result);
  // Delivers `result` at once (when the navigator itself goes away).
  void deliverNow(const QVariant& result);

  // Awaiting a RouteResult yields the route's result.
  struct Awaiter {
    RouteResult* state;
    bool await_ready() const noexcept { return state->m_delivered; }
    void await_suspend(std::coroutine_handle<> waiting) { state->m_waiters.push_back(waiting); }
    QVariant await_resume() const { return state->m_value; }
  };
  friend Awaiter operator co_await(RouteResult& result) { return Awaiter{&result}; }

 private:
  void resumeWaiters();

  bool m_scheduled = false;
  bool m_delivered = false;
  QVariant m_value;
  std::vector<std::coroutine_handle<>> m_waiters;
};
