/*
 * Tests the in-app banner in a shown window, where time is moved on by clock.advance instead of by
 * waiting. There is one current banner, held statically and reached through
 * InAppNotificationBanner::current(). The tests show banners, let time pass or send mouse input,
 * and then check which banner is current. The picture test instead waits for a local server's
 * answer. Banners are watched through QPointer where they may be deleted during the test.
 */
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>

#include "picture_server.h"
#include "shown_window.h"
#include "support/await.h"
#include "widgets/circle_avatar.h"
#include "widgets/eliding_label.h"
#include "widgets/in_app_notification_banner.h"
#include "widgets/notification_banner_widget.h"

using namespace std::chrono_literals;

namespace {

class BannerTest : public ShownWindowTest<> {
 protected:
  void TearDown() override {
    // The current banner is shared state and sits in this test's window, so it is taken down
    // before the base fixture cleans up.
    InAppNotificationBanner::hide();
    ShownWindowTest::TearDown();
  }

  NotificationBannerWidget* show(const QString& message, const QString& name = QStringLiteral("Mira"),
                                 std::function<void()> onTap = {}) {
    InAppNotificationBanner::show(&window, message, std::move(onTap), {}, name);
    return current();
  }
  static NotificationBannerWidget* current() {
    // The cast is unchecked and relies on the current banner being of this type. A null pointer
    // stays null, which the tests use to see that no banner is up.
    return static_cast<NotificationBannerWidget*>(InAppNotificationBanner::current());
  }
  // Swipes from the card's middle by `dy` in small quick steps.
  static void swipe(QWidget* card, int dy) {
    const QPoint start = card->rect().center();
    QTest::mousePress(card, Qt::LeftButton, {}, start);
    // Multiplying before dividing keeps the steps even: for dy = -30 the offsets are -6, -12, -18,
    // -24 and -30. With step / 5 taken first, the first four would be 0.
    for (int step = 1; step <= 5; ++step) QTest::mouseMove(card, start + QPoint(0, dy * step / 5));
    QTest::mouseRelease(card, Qt::LeftButton, {}, start + QPoint(0, dy));
  }
};

}  // namespace

TEST_F(BannerTest, ANewBannerReplacesTheOldOneAndGetsItsOwnFourSeconds) {
  QPointer<NotificationBannerWidget> first = show(QStringLiteral("first"));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->parentWidget(), &window);
  clock.advance(1s);
  QPointer<NotificationBannerWidget> second = show(QStringLiteral("second"));
  // The replaced banner may be deleted already or only hidden, and both are accepted.
  EXPECT_TRUE(first.isNull() || !first->isVisible());
  EXPECT_EQ(current(), second);
  int visible = 0;
  for (const NotificationBannerWidget* banner : window.findChildren<NotificationBannerWidget*>())
    visible += banner->isVisible() ? 1 : 0;
  EXPECT_EQ(visible, 1);

  clock.advance(3s);  // the first banner's time is up, the second's is not
  EXPECT_EQ(current(), second);
  // The second banner came up at 1 s, so its four seconds end at 5 s. This step reaches 4.999 s
  // and the next one exactly 5 s.
  clock.advance(999ms);
  EXPECT_EQ(current(), second);
  clock.advance(1ms);
  EXPECT_EQ(current(), nullptr);
}

TEST_F(BannerTest, TheSlideOutOfAnOldBannerLeavesANewerOneAlone) {
  QPointer<NotificationBannerWidget> first = show(QStringLiteral("first"));
  first->dismiss();  // the close symbol starts the slide-out
  clock.advance(100ms);
  QPointer<NotificationBannerWidget> second = show(QStringLiteral("second"));
  ASSERT_TRUE(first);  // removed, but its slide-out is still due
  // Long enough for the old slide-out to finish. Its end must not clear the current banner, which
  // is by now the second one.
  clock.advance(NotificationBannerWidget::kAnimationMs * 1ms);
  EXPECT_EQ(current(), second);
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->isVisible());
}

TEST_F(BannerTest, TheCloseSymbolSlidesTheBannerOut) {
  QPointer<NotificationBannerWidget> banner = show(QStringLiteral("hello"));
  // The click is sent to the banner itself, at the place where the symbol lies.
  QTest::mouseClick(banner, Qt::LeftButton, {}, banner->closeSymbol()->geometry().center());
  EXPECT_EQ(current(), banner);  // still sliding
  clock.advance(NotificationBannerWidget::kAnimationMs * 1ms);
  EXPECT_EQ(current(), nullptr);
}

TEST_F(BannerTest, ATapHidesTheBannerAtOnceAndThenRunsTheAction) {
  bool bannerGoneWhenActionRan = false;
  int taps = 0;
  NotificationBannerWidget* banner = show(QStringLiteral("hello"), QStringLiteral("Mira"), [&] {
    // Recorded inside the action, because a check after the click could not tell whether hiding
    // came before or after it.
    bannerGoneWhenActionRan = InAppNotificationBanner::current() == nullptr;
    ++taps;
  });
  QTest::mouseClick(banner, Qt::LeftButton, {}, QPoint(banner->width() / 2, banner->height() / 2));
  EXPECT_EQ(taps, 1);
  EXPECT_TRUE(bannerGoneWhenActionRan);
}

TEST_F(BannerTest, AnUpwardSwipeDismissesButADownwardOneDoesNot) {
  QPointer<NotificationBannerWidget> banner = show(QStringLiteral("hello"));
  // The downward swipe goes first, on the same banner. The second that follows would complete a
  // slide-out, yet stays below the four seconds after which the banner leaves by itself.
  swipe(banner, 30);
  clock.advance(1s);
  EXPECT_EQ(current(), banner);
  swipe(banner, -30);
  clock.advance(NotificationBannerWidget::kAnimationMs * 1ms);
  EXPECT_EQ(current(), nullptr);
}

TEST_F(BannerTest, TheAvatarShowsTheNamesInitialAndLongTextsStayOnOneLine) {
  const struct {
    QString name;
    QString initial;
  } cases[] = {{"mira", "M"}, {"", "?"}, {"élodie", "É"}};
  // An empty name falls back to a question mark, and upper-casing works beyond ASCII, as é becomes
  // É.
  for (const auto& c : cases) EXPECT_EQ(NotificationBannerWidget::initialOf(c.name), c.initial);

  NotificationBannerWidget* banner = show(QString(250, QLatin1Char('x')), QStringLiteral("mira"));
  EXPECT_EQ(banner->avatar()->text(), QStringLiteral("M"));
  EXPECT_TRUE(banner->messageLabel()->text().endsWith(QChar(0x2026)));
  EXPECT_EQ(banner->geometry().left(), 12);
  // The banner keeps 12 pixels free on each side of the 1280 wide window, which leaves 1256.
  EXPECT_EQ(banner->width(), 1280 - 24);
}

TEST_F(BannerTest, AGivenPictureReplacesTheInitial) {
  PictureServer server;
  server.answerWith(200, PictureServer::png(QSize(10, 10), Qt::green));
  InAppNotificationBanner::show(&window, QStringLiteral("hi"), {}, server.url().toString(), QStringLiteral("Mira"));
  // Each poll asks for the current banner and uses it unchecked, so the banner has to stay up
  // until the picture arrives.
  ASSERT_TRUE(waitUntil([] { return current()->avatar()->hasPicture(); }));
  EXPECT_TRUE(current()->avatar()->text().isEmpty());
}
