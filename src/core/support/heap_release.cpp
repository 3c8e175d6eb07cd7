#include "support/heap_release.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace heap_release {
namespace {
// Lives as long as the process: its timer runs on the system clock, which may
// be gone before static objects are destroyed.
IdleHeapTrim*& idleTrim() {
  static IdleHeapTrim* trim = nullptr;
  return trim;
}
}  // namespace

void limitArenas() {
#ifdef __GLIBC__
  mallopt(M_ARENA_MAX, 2);
#endif
}

void startIdleTrimming() {
  if (!idleTrim()) idleTrim() = new IdleHeapTrim(&trimNow);
}

void afterWork() {
  if (idleTrim()) idleTrim()->afterWork();
}

void trimNow() {
#ifdef __GLIBC__
  malloc_trim(0);
#endif
}

}  // namespace heap_release

IdleHeapTrim::IdleHeapTrim(std::function<void()> trim, std::chrono::milliseconds quiet)
    : m_trim(std::move(trim)), m_quiet(quiet) {}

IdleHeapTrim::~IdleHeapTrim() {
  if (m_scheduled) Clock::current().cancel(m_pending);
}

void IdleHeapTrim::afterWork() {
  if (m_scheduled) Clock::current().cancel(m_pending);
  m_scheduled = true;
  m_pending = Clock::current().callAfter(m_quiet, [this] {
    m_scheduled = false;
    m_trim();
  });
}
