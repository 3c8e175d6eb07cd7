#include "support/heap_release.h"

#include <gtest/gtest.h>

#include "support/manual_clock.h"

using namespace std::chrono_literals;

TEST(IdleHeapTrim, TrimsOnceAfterEachBurstOfWork) {
  ManualClock clock;
  int trims = 0;
  IdleHeapTrim trim([&trims] { ++trims; }, 1000ms);
  // Answers 400 ms apart: each one puts the trim off.
  for (int answer = 0; answer < 5; ++answer) {
    trim.afterWork();
    clock.advance(400ms);
  }
  EXPECT_EQ(trims, 0);
  clock.advance(600ms);
  EXPECT_EQ(trims, 1);
  clock.advance(10s);
  EXPECT_EQ(trims, 1);  // quiet without work: nothing to hand back
  trim.afterWork();
  clock.advance(1000ms);
  EXPECT_EQ(trims, 2);
}

TEST(IdleHeapTrim, LeavesNoTimerBehind) {
  ManualClock clock;
  int trims = 0;
  {
    IdleHeapTrim trim([&trims] { ++trims; });
    trim.afterWork();
  }
  EXPECT_EQ(clock.pendingTimers(), 0u);
  clock.advance(5s);
  EXPECT_EQ(trims, 0);
}
