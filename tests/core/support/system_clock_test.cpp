#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "support/clock.h"

TEST(SystemClockTest, ACancelledWaitNeverRunsEvenWhereDeletionsWait) {
  SystemClock clock;
  int ran = 0;
  const Clock::TimerId cancelled = clock.callAfter(std::chrono::milliseconds(1), [&ran] { ++ran; });
  bool kept = false;
  clock.callAfter(std::chrono::milliseconds(20), [&kept] { kept = true; });
  clock.cancel(cancelled);
  // Only events are processed here, as in a test: deferred deletions stay pending.
  QElapsedTimer waited;
  waited.start();
  while (!kept && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  EXPECT_TRUE(kept);
  EXPECT_EQ(ran, 0);
}
