#pragma once

#include <chrono>
#include <functional>

#include "support/clock.h"

// How the process hands memory it has freed back to the system. The C
// library keeps freed heap pages resident (between live blocks they are never
// returned by itself), and gives every thread that allocates an arena of its
// own, each holding pages of its own.
namespace heap_release {

// Keeps the allocator to two arenas, one for the UI thread and one the worker
// threads share: they allocate little, and the pages their arenas would hold
// cost more than the rare wait for a lock. Called at start-up before any other
// thread starts; does nothing where the C library has no such setting.
void limitArenas();

// Hands freed heap pages back once the process has been quiet for a moment
// after work that freed much (an answer read into records, its text and tree
// let go). Off until the executable turns it on: tests keep their clocks to
// themselves.
void startIdleTrimming();
void afterWork();

// The page-returning step of the C library; nothing where it has none.
void trimNow();

}  // namespace heap_release

// Runs `trim` once each time `quiet` has passed on the current clock since the
// last afterWork(): a burst of answers costs one trim, after the burst.
class IdleHeapTrim {
 public:
  explicit IdleHeapTrim(std::function<void()> trim, std::chrono::milliseconds quiet = std::chrono::seconds(1));
  ~IdleHeapTrim();
  IdleHeapTrim(const IdleHeapTrim&) = delete;
  IdleHeapTrim& operator=(const IdleHeapTrim&) = delete;

  void afterWork();

 private:
  std::function<void()> m_trim;
  std::chrono::milliseconds m_quiet;
  Clock::TimerId m_pending = 0;
  bool m_scheduled = false;
};
