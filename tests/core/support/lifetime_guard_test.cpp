/*
 * A coroutine holds its screen through a guard across a wait, and the guard decides afterwards
 * whether the screen may be touched. A manual clock ends the wait, so each case can change the
 * screen's state while the flow is suspended.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QObject>

#include "support/async.h"
#include "support/await.h"
#include "support/manual_clock.h"

using namespace std::chrono_literals;

namespace {

// Stands in for a screen: it knows whether the navigator still shows it.
class FakeScreen : public QObject {
 public:
  bool isStillShown() const { return onStack; }

  bool onStack = true;
  int touched = 0;
};

// A screen's flow: waits, then touches the screen only when it is still shown.
QCoro::Task<bool> touchAfterWait(FakeScreen* screen) {
  // The guard is made before the wait, while the screen is alive. Past the wait the raw pointer
  // may dangle, so the flow goes through the guard alone.
  auto self = guarded(screen);
  co_await Clock::current().sleep(1s);
  if (!self.shown()) co_return false;
  ++self->touched;
  co_return true;
}

}  // namespace

TEST(LifetimeGuardTest, AFlowTouchesItsScreenAfterAWaitOnlyWhileTheScreenIsShown) {
  enum class During { Nothing, TakenOffTheStack, Destroyed };
  const struct {
    const char* what;
    During during;
    bool touches;
  } cases[] = {
      {"still shown", During::Nothing, true},
      {"taken off the stack but alive", During::TakenOffTheStack, false},
      {"destroyed", During::Destroyed, false},
  };
  for (const auto& row : cases) {
    ManualClock clock;
    auto screen = std::make_unique<FakeScreen>();
    // The call runs the flow up to its sleep, so the changes below happen in the middle of the
    // wait.
    QCoro::Task<bool> flow = touchAfterWait(screen.get());
    if (row.during == During::TakenOffTheStack) screen->onStack = false;
    if (row.during == During::Destroyed) screen.reset();
    clock.advance(1s);
    EXPECT_EQ(awaitTask(std::move(flow)), row.touches) << row.what;
    if (screen) {
      EXPECT_EQ(screen->touched, row.touches ? 1 : 0) << row.what;
    }
  }
}

// A plain QObject has no isStillShown(), so being alive is enough for shown() to be true.
TEST(LifetimeGuardTest, AnObjectWithoutAShownStateCountsAsShownWhileItLives) {
  auto object = std::make_unique<QObject>();
  const auto self = guarded(object.get());
  EXPECT_TRUE(self);
  EXPECT_TRUE(self.shown());
  EXPECT_EQ(self.get(), object.get());
  object.reset();
  EXPECT_FALSE(self);
  EXPECT_FALSE(self.shown());
  EXPECT_EQ(self.get(), nullptr);
}
