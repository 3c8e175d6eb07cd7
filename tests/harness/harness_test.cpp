#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>

#include "support/async.h"
#include "support/await.h"
#include "support/clock.h"
#include "support/log.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/screenshot.h"

using namespace std::chrono_literals;

namespace {
QCoro::Task<int> countdown(int from, QStringList* ticks) {
  for (int left = from; left > 0; --left) {
    ticks->append(QString::number(left));
    co_await Clock::current().sleep(1s);
  }
  co_return from;
}

QCoro::Task<> failLater() {
  co_await Clock::current().sleep(10ms);
  throw std::runtime_error("boom");
}
}  // namespace

TEST(Harness, ManualClockDrivesMinutesOfWaitingAtOnce) {
  ManualClock clock;
  QStringList ticks;
  const QDateTime start = clock.now();
  QCoro::Task<int> task = countdown(180, &ticks);
  EXPECT_EQ(ticks.size(), 1);
  clock.advance(179s);
  EXPECT_EQ(ticks.size(), 180);
  clock.advance(1s);
  EXPECT_EQ(awaitTask(std::move(task), 1s), 180);
  EXPECT_EQ(start.secsTo(clock.now()), 180);
}

TEST(Harness, CancelledTimerNeverRuns) {
  ManualClock clock;
  bool ran = false;
  const Clock::TimerId id = clock.callAfter(800ms, [&] { ran = true; });
  clock.cancel(id);
  clock.advance(1s);
  EXPECT_FALSE(ran);
}

TEST(Harness, SystemClockSleepResumesOnTheEventLoop) {
  QElapsedTimer elapsed;
  elapsed.start();
  awaitTask(Clock::current().sleep(30ms));
  EXPECT_GE(elapsed.elapsed(), 25);
}

TEST(Harness, AwaitTaskRethrowsAndTimesOut) {
  EXPECT_THROW(awaitTask(failLater()), std::runtime_error);
  ManualClock clock;  // nothing advances it, so the sleep never ends
  EXPECT_THROW(awaitTask(Clock::current().sleep(1s), 50ms), std::runtime_error);
  clock.advance(1s);  // lets the abandoned wait finish, so nothing is left suspended
}

TEST(Harness, LogCaptureKeepsLinesInOrderAndDetachedFailuresAreLogged) {
  LogCapture log;
  logLine(QStringLiteral("🚀 one"));
  logLine(QStringLiteral("✅ two"));
  startDetached(failLater(), QStringLiteral("test step"));
  ASSERT_TRUE(waitUntil([&] { return log.lines().size() == 3; }));
  EXPECT_TRUE(log.containsInOrder({QStringLiteral("🚀 one"), QStringLiteral("✅ two")}));
  EXPECT_EQ(log.lines().last(), QStringLiteral("❌ Unhandled failure in test step: boom"));
}

TEST(Harness, ScreenshotWritesAPng) {
  QLabel label(QStringLiteral("Tavelo Chat"));
  label.resize(200, 50);
  const QString path = saveScreenshot(&label, QStringLiteral("harness_label"));
  QImage image(path);
  EXPECT_EQ(image.size(), QSize(200, 50));
}
