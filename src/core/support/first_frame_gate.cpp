/*
 * Keeps work in one process-wide queue while the gate is closed.
 */
#include "support/first_frame_gate.h"

#include <utility>
#include <vector>

namespace first_frame_gate {
namespace {

struct Gate {
  bool closed = false;
  std::vector<std::function<void()>> waiting;
};

Gate& gate() {
  static Gate state;
  return state;
}

}  // namespace

void close() { gate().closed = true; }

void open() {
  Gate& state = gate();
  state.closed = false;
  // The queue is emptied before its work runs, so work that calls runWhenOpen() runs at once and
  // does not grow the vector being walked.
  std::vector<std::function<void()>> waiting = std::exchange(state.waiting, {});
  for (std::function<void()>& work : waiting) work();
}

void runWhenOpen(std::function<void()> work) {
  Gate& state = gate();
  if (state.closed)
    state.waiting.push_back(std::move(work));
  else
    work();
}

}  // namespace first_frame_gate
