/*
 * The test helpers are themselves tested: the two clocks, waiting for a coroutine, the log capture
 * and the screenshots. Two small coroutines supply the work, one counting down a second at a time
 * and one failing after a short wait. Both sleep on whichever clock is current, so a ManualClock
 * in scope puts their progress in the test's hands.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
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
// Each number is noted before its sleep, so the first one appears as soon as the coroutine is
// called. From 180, advancing 179 seconds gives all 180 ticks and leaves one sleep to finish.
QCoro::Task<int> countdown(int from, QStringList* ticks) {
  for (int left = from; left > 0; --left) {
    ticks->append(QString::number(left));
    co_await Clock::current().sleep(1s);
  }
  co_return from;
}

QCoro::Task<> failLater() {
  // Sleeping first makes the exception arise after a suspension, not during the call itself.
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
  // The bound is 5 ms below the sleep because a timer may fire slightly early.
  EXPECT_GE(elapsed.elapsed(), 25);
}

TEST(Harness, AwaitTaskRethrowsAndTimesOut) {
  EXPECT_THROW(awaitTask(failLater()), std::runtime_error);
  ManualClock clock;  // nothing advances it, so the sleep never ends
  // The 50 ms limit runs out although the manual clock stands still, so it is not measured on that
  // clock.
  EXPECT_THROW(awaitTask(Clock::current().sleep(1s), 50ms), std::runtime_error);
  clock.advance(1s);  // lets the abandoned wait finish, so nothing is left suspended
}

TEST(Harness, LogCaptureKeepsLinesInOrderAndDetachedFailuresAreLogged) {
  LogCapture log;
  logLine(QStringLiteral("🚀 one"));
  logLine(QStringLiteral("✅ two"));
  startDetached(failLater(), QStringLiteral("test step"));
  // The detached task fails about 10 ms later, so the third line has to be waited for before the
  // last one is read.
  ASSERT_TRUE(waitUntil([&] { return log.lines().size() == 3; }));
  EXPECT_TRUE(log.containsInOrder({QStringLiteral("🚀 one"), QStringLiteral("✅ two")}));
  EXPECT_EQ(log.lines().last(), QStringLiteral("❌ Unhandled failure in test step: boom"));
}

TEST(Harness, ScreenshotWritesAPngAndSaysWhenItCannot) {
  QLabel label(QStringLiteral("Tavelo Chat"));
  label.setAutoFillBackground(true);
  label.setStyleSheet(QStringLiteral("background: #336699; color: white;"));
  label.resize(200, 50);
  const std::optional<Screenshot> shot = saveScreenshot(&label, QStringLiteral("harness_label"));
  ASSERT_TRUE(isAPicture(shot));
  EXPECT_EQ(QImage(shot->path).size(), QSize(200, 50));
  // The point lies in the corner, away from the text, so it shows the plain background #336699.
  EXPECT_EQ(shot->colourAt({1, 1}), QColor(0x33, 0x66, 0x99));

  QWidget blank;
  blank.setAutoFillBackground(true);
  blank.resize(40, 40);
  EXPECT_FALSE(isAPicture(saveScreenshot(&blank, QStringLiteral("harness_blank")))) << "one colour is no picture";

  // A folder that cannot be made: a file stands where it would go.
  QTemporaryDir scratch;
  const QString inTheWay = scratch.filePath(QStringLiteral("file"));
  QFile file(inTheWay);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  qputenv("TAVELO_SCREENSHOT_DIR", inTheWay.toLocal8Bit());
  const std::optional<Screenshot> unwritten = saveScreenshot(&label, QStringLiteral("harness_label"));
  // The variable is cleared before the checks, so later screenshots in this process go to their
  // usual folder.
  qunsetenv("TAVELO_SCREENSHOT_DIR");
  EXPECT_FALSE(unwritten.has_value());
  EXPECT_FALSE(isAPicture(unwritten));
}
