#pragma once

#include <coroutine>
#include <memory>
#include <optional>
#include <vector>

// A value set once that any number of coroutines can await; each waiter
// resumes when the value is set (at once if it already is). Waiters hold it
// through a shared_ptr of their own while they wait; the awaiter itself keeps a
// plain pointer.
template <typename T>
class SharedResult {
 public:
  bool isSet() const { return m_value.has_value(); }

  void set(T value) {
    if (m_value) return;
    m_value.emplace(std::move(value));
    std::vector<std::coroutine_handle<>> waiters = std::move(m_waiters);
    m_waiters.clear();
    for (std::coroutine_handle<> waiting : waiters) waiting.resume();
  }

  struct Awaiter {
    SharedResult* result;
    bool await_ready() const noexcept { return result->m_value.has_value(); }
    void await_suspend(std::coroutine_handle<> waiting) { result->m_waiters.push_back(waiting); }
    T await_resume() const { return *result->m_value; }
  };
  friend Awaiter operator co_await(SharedResult& result) { return Awaiter{&result}; }

 private:
  std::optional<T> m_value;
  std::vector<std::coroutine_handle<>> m_waiters;
};
