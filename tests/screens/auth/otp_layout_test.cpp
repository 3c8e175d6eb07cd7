// The code screen's sizes at the widths where its layout changes.
#include <gtest/gtest.h>

#include <QToolButton>

#include "otp_screen_fixture.h"

// Resizes one open screen through six widths, on both sides of the limits 650 and 1200, and
// compares card, cells, button and title with fixed sizes. Events are processed after each resize
// so that the layout has settled before it is measured.
TEST_F(OtpScreenTest, CardCellsAndSubmitFollowTheWindowWidth) {
  struct Case {
    int width;
    int cardWidth;
    bool cardBackground;
    double cellWidth;
    QSize submit;
    int titleSize;
  };
  // The card takes 90, 70 or 40 percent of the window: 649 gives 584.1, so 584, and 1199 gives
  // 839.3, so 839. In wide windows the button has 60 percent of the card before rounding: 839.3
  // gives 503.58, so 504.
  const Case cases[] = {
      {375, 338, false, 45, {225, 55}, 24}, {649, 584, false, 77.88, {389, 55}, 24},
      {650, 455, true, 50, {273, 65}, 28},  {1199, 839, true, 50, {504, 65}, 28},
      {1200, 480, true, 50, {288, 65}, 28}, {1600, 640, true, 50, {384, 65}, 28},
  };
  openFromLogin();
  for (const Case& c : cases) {
    navigator->resize(c.width, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(card().cardRect().width(), c.cardWidth) << c.width;
    EXPECT_EQ(card().layout().cardBackground, c.cardBackground) << c.width;
    EXPECT_NEAR(cells()->cellRect(0).width(), c.cellWidth, 0.01) << c.width;
    EXPECT_EQ(cells()->height(), 60) << c.width;
    EXPECT_EQ(card().submitButton()->size(), c.submit) << c.width;
    EXPECT_EQ(card().titleLabel()->font().pixelSize(), c.titleSize) << c.width;
    // The card stands in the middle of the window.
    const QRect onScreen(card().mapTo(navigator, card().cardRect().topLeft()), card().cardRect().size());
    EXPECT_NEAR(onScreen.center().x(), c.width / 2, 1) << c.width;
  }
}
