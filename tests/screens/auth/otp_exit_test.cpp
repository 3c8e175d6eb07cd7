// Leaving the code screen: every back action asks first, and only "Exit"
// goes back to "/login".
#include <gtest/gtest.h>

#include <QToolButton>

#include "auth/otp_exit_dialog.h"
#include "otp_screen_fixture.h"

namespace {

// Leaves the code screen by key, mouse button and arrow, and checks the route stack after each
// answer to the question that follows. The question is a route of its own above "/otp", so a test
// first waits for it with question(), acts on it, and waits until no dialog is on top. Only its
// exit button leads to "/login"; cancelling or clicking beside it goes back to a screen whose
// countdown has kept running.
class OtpExitTest : public OtpScreenTest {
 protected:
  OtpExitDialog* question() {
    if (!waitUntil([this] { return navigator->isDialogOnTop(); })) return nullptr;
    for (OtpExitDialog* dialog : navigator->findChildren<OtpExitDialog*>())
      if (dialog->isVisible()) return dialog;  // not one closed before and not yet deleted
    return nullptr;
  }
  QStringList routes() const { return navigator->routeNames(); }
};

}  // namespace

TEST_F(OtpExitTest, EveryBackActionAsksAndCancelKeepsTheScreenAndItsCountdown) {
  const std::function<void()> backActions[] = {
      [this] { QTest::keyClick(cells(), Qt::Key_Escape); },
      [this] { QTest::keyClick(cells(), Qt::Key_Back); },
      [this] { QTest::mouseClick(screen, Qt::BackButton); },
      [this] { card().backButton()->click(); },
  };
  // A narrow window, because the last back action needs the arrow, which is hidden from a width of
  // 650 on.
  navigator->resize(375, 700);
  openFromLogin();
  int seconds = 0;
  for (const auto& goBack : backActions) {
    goBack();
    OtpExitDialog* dialog = question();
    ASSERT_NE(dialog, nullptr);
    // The open question is on the stack as a route with an empty name.
    EXPECT_EQ(routes(), (QStringList{QStringLiteral("/otp"), QString()}));
    // Time passes while the question is open, and the countdown must not pause for it. After the
    // first round 175 seconds are left, after the fourth 180 - 20 = 160, shown as 02:40.
    tick(5);
    seconds += 5;
    dialog->cancelButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    // Lets events posted by the closing run first, so that a late change of route would be seen by
    // the next check.
    QCoreApplication::processEvents();
    EXPECT_EQ(routes(), QStringList{QStringLiteral("/otp")});
    EXPECT_EQ(card().countdownLabel()->text(), QStringLiteral("Resend OTP in ") + OtpScreen::formatTime(180 - seconds));
  }
}

TEST_F(OtpExitTest, ClosingTheQuestionOtherwiseStaysToo) {
  openFromLogin();
  QTest::keyClick(cells(), Qt::Key_Escape);
  OtpExitDialog* dialog = question();
  ASSERT_NE(dialog, nullptr);
  // The dialog's parent is the barrier that covers the window. The point lies in its corner, away
  // from the dialog itself.
  QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));  // on the barrier
  ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
  QCoreApplication::processEvents();
  EXPECT_EQ(routes(), QStringList{QStringLiteral("/otp")});
}

TEST_F(OtpExitTest, ExitReplacesTheScreenWithLogin) {
  openFromLogin();
  QTest::keyClick(cells(), Qt::Key_Escape);
  OtpExitDialog* dialog = question();
  ASSERT_NE(dialog, nullptr);
  dialog->exitButton()->click();
  // The list has one entry, so neither the question nor the code screen may remain below "/login".
  ASSERT_TRUE(waitUntil([this] { return routes() == QStringList{QStringLiteral("/login")}; }));
}

TEST_F(OtpExitTest, TheBackArrowStandsOnlyInWindowsNarrowerThan650) {
  struct Case {
    int width;
    bool arrow;
  };
  openFromLogin();
  // 649 and 650 are the two sides of the limit, and 650 itself already counts as wide.
  for (const Case& c : {Case{375, true}, Case{649, true}, Case{650, false}, Case{1200, false}}) {
    navigator->resize(c.width, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(card().backButton()->isVisibleTo(screen), c.arrow) << c.width;
  }
}

TEST_F(OtpExitTest, StayingGivesTheKeyboardBackToTheCode) {
  // Real mouse clicks and not click(), since a mouse press can move the keyboard focus, which is
  // what this test is about.
  const std::function<void(OtpExitDialog*)> stays[] = {
      [](OtpExitDialog* dialog) { QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton); },
      [](OtpExitDialog* dialog) { QTest::mouseClick(dialog->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2)); },
  };
  openFromLogin();
  type("12");
  for (const auto& stay : stays) {
    QTest::keyClick(cells(), Qt::Key_Escape);
    OtpExitDialog* dialog = question();
    ASSERT_NE(dialog, nullptr);
    dialog->cancelButton()->setFocus();  // where a person tabbing through the question would be
    stay(dialog);
    ASSERT_TRUE(waitUntil([this] { return !navigator->isDialogOnTop(); }));
    QCoreApplication::processEvents();
    // No target: the key goes wherever the keyboard focus is.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_3);
  }
  // Each of the two ways of staying adds one 3 to the 12 typed before. A key that went elsewhere
  // would leave the text shorter.
  EXPECT_EQ(cells()->text(), QStringLiteral("1233"));
}
