// The code entry: focus, the blinking cursor, what it accepts, and how the
// screen is opened by its route.
#include <gtest/gtest.h>

#include "main/route_table.h"
#include "otp_screen_fixture.h"

using namespace std::chrono_literals;

// The manual clock puts each check on an exact edge: still shown at 499 ms, hidden at 500, shown
// at 1000, hidden at 1500.
TEST_F(OtpScreenTest, TheCursorBlinksEveryHalfSecondAndTypingShowsItAgainAtOnce) {
  openFromLogin();
  EXPECT_TRUE(cells()->isCursorVisible());
  clock.advance(499ms);
  EXPECT_TRUE(cells()->isCursorVisible());
  clock.advance(1ms);
  EXPECT_FALSE(cells()->isCursorVisible());
  clock.advance(500ms);
  EXPECT_TRUE(cells()->isCursorVisible());
  clock.advance(500ms);
  EXPECT_FALSE(cells()->isCursorVisible());
  // The key comes at 1700 ms, while the cursor is hidden. Had the old rhythm gone on, the cursor
  // would change again at 2000 ms; counted from the key, it stays until 2200 ms.
  clock.advance(200ms);
  type("7");
  EXPECT_TRUE(cells()->isCursorVisible());
  clock.advance(499ms);  // a full half period from the key, not from the last blink
  EXPECT_TRUE(cells()->isCursorVisible());
  clock.advance(1ms);
  EXPECT_FALSE(cells()->isCursorVisible());
}

TEST_F(OtpScreenTest, TheFieldIsFocusedAtStartAndByATapWhileTheCodeIsGood) {
  openFromLogin();
  ASSERT_TRUE(waitUntil([this] { return cells()->hasFocus(); }));
  // Takes away the focus from the start, so that only the tap can bring it back.
  cells()->clearFocus();
  QTest::mouseClick(cells(), Qt::LeftButton, {}, cells()->cellRect(4).center().toPoint());
  EXPECT_TRUE(cells()->hasFocus());
  EXPECT_EQ(notice(), QString());
}

TEST_F(OtpScreenTest, TheFieldTakesSixCharactersOfAnyKind) {
  openFromLogin();
  // Seven characters, of which the last is dropped. No button is pressed: the sixth character
  // sends the code by itself.
  type("ab12cd9");
  EXPECT_EQ(cells()->text(), QStringLiteral("ab12cd"));
  ASSERT_TRUE(waitUntil([this] { return !notice().isEmpty(); }));  // sent as typed, and refused
  EXPECT_EQ(notice(), QStringLiteral("Invalid OTP"));
  // The notice can appear before the login run is over, so the requests are counted only after its
  // end.
  ASSERT_TRUE(waitForLoginToEnd());
  const std::vector<fake::RecordedRequest> sent = sentTo(QStringLiteral("/api/auth/login/otp"));
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_TRUE(sent.front().body.contains(R"("otp":"ab12cd")"));
}

TEST_F(OtpScreenTest, TheRouteOpensTheScreenWithItsArguments) {
  // A navigator of its own, filled from the application's route table, so the test covers how the
  // route builds the screen.
  Navigator routed;
  addRoutes(routed);
  routed.replaceAll(QStringLiteral("/otp"), {{QStringLiteral("phoneNumber"), QStringLiteral("9876543210")},
                                             {QStringLiteral("userId"), userId},
                                             {QStringLiteral("isFromLogin"), true},
                                             {QStringLiteral("deviceInfo"), loginDescriptor()}});
  // Gives null when the page on top is of another type, which the assertion below catches before
  // it is used.
  auto* opened = qobject_cast<OtpScreen*>(routed.topPage());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->phoneNumber, QStringLiteral("9876543210"));
  EXPECT_EQ(opened->userId, userId);
  EXPECT_EQ(opened->deviceInfo, loginDescriptor());
  EXPECT_EQ(opened->card()->sentToLabel()->text(), QStringLiteral("The OTP has been sent to 9876543210"));

  // With only the number given, the screen still opens, and the missing arguments become an empty
  // id and an empty device map. The replaced page is not used again; `opened` is fetched anew.
  routed.replaceAll(QStringLiteral("/otp"), {{QStringLiteral("phoneNumber"), QStringLiteral("9876543210")}});
  opened = qobject_cast<OtpScreen*>(routed.topPage());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->userId, QString());
  EXPECT_TRUE(opened->deviceInfo.isEmpty());
}

TEST_F(OtpScreenTest, TimeTextsHaveTwoDigitsForMinutesAndSeconds) {
  struct Case {
    int seconds;
    const char* text;
  };
  // 65 seconds are one minute and five seconds, each padded to two digits; 600 shows that ten
  // minutes need no padding.
  for (const Case& c : {Case{180, "03:00"}, Case{65, "01:05"}, Case{59, "00:59"}, Case{0, "00:00"}, Case{600, "10:00"}})
    EXPECT_EQ(OtpScreen::formatTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}
