#pragma once

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>

#include <qcoro/qcorotask.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

// Runs the event loop until `task` finishes or `limit` passes; returns its value
// or rethrows its failure. A task that does not finish in time throws
// std::runtime_error, so a hanging step fails its test instead of the run.
namespace testing_detail {
template <typename T>
struct AwaitState {
  bool done = false;
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  std::exception_ptr error;
};

template <typename T>
QCoro::Task<> runToCompletion(QCoro::Task<T> task, std::shared_ptr<AwaitState<T>> state) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      state->value.emplace(true);
    } else {
      state->value.emplace(co_await std::move(task));
    }
  } catch (...) {
    state->error = std::current_exception();
  }
  state->done = true;
}

bool spinUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit);
}  // namespace testing_detail

template <typename T>
T awaitTask(QCoro::Task<T> task, std::chrono::milliseconds limit = std::chrono::seconds(20)) {
  auto state = std::make_shared<testing_detail::AwaitState<T>>();
  (void)testing_detail::runToCompletion(std::move(task), state);
  if (!testing_detail::spinUntil([&] { return state->done; }, limit))
    throw std::runtime_error("awaitTask: the task did not finish in time");
  if (state->error) std::rethrow_exception(state->error);
  if constexpr (!std::is_void_v<T>) return std::move(*state->value);
}

// Processes events until `condition` holds or `limit` passes; returns whether it held.
// The default limit is generous: under the sanitizers on a small, busy machine
// a screen's work takes many times as long, and a condition that holds
// returns at once anyway.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  return testing_detail::spinUntil(condition, limit);
}
