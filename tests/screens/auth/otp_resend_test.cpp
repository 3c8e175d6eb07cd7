// The countdown and the new-code request: what each state shows, the ticks
// 180 and 181, the request's body, and refusals and failures.
#include <gtest/gtest.h>

#include <QToolButton>
#include "otp_screen_fixture.h"

#include "auth/otp_sent_notice.h"

using namespace std::chrono_literals;

namespace {

// Steps the clock through the countdown, asks for new codes and compares the visible parts of the
// screen as one value. A new code is offered only from tick 181 on, so most tests tick that far
// before they press the button. Pressing it shows the ring at once, and the ring's disappearance
// marks the end of the request. Success starts the countdown again and shows a notice of its own;
// a refusal or failure leaves it stopped and offers the button again.
const QString kCodePath = QStringLiteral("/api/auth/generate-otp");

// What the countdown corner and the parts below it show.
struct Shown {
  QString countdown;  // "" while hidden
  // Button, ring and expiry notice are read by visibility, but Submit by whether it is enabled.
  // During a request the resend button is therefore true here although it is disabled.
  bool resendButton;
  bool resendBusy;
  bool submitAvailable;
  bool expiryNotice;
  // EXPECT_EQ needs the comparison; the default one covers every field, including any added later.
  bool operator==(const Shown&) const = default;
};

// GoogleTest finds this function through the type's namespace, so it has to stay beside Shown.
// Without it a failed comparison would not print the fields by name.
void PrintTo(const Shown& shown, std::ostream* out) {
  *out << "{\"" << shown.countdown.toStdString() << "\", button " << shown.resendButton << ", busy " << shown.resendBusy
       << ", submit " << shown.submitAvailable << ", expired " << shown.expiryNotice << "}";
}

class OtpResendTest : public OtpScreenTest {
 protected:
  // Visibility is asked relative to the screen, so the result does not depend on whether the
  // window itself is shown.
  Shown shown() const {
    const QLabel* countdown = card().countdownLabel();
    return {countdown->isVisibleTo(screen) ? countdown->text() : QString(), card().resendButton()->isVisibleTo(screen),
            card().resendRing()->isVisibleTo(screen), card().submitButton()->isEnabled(),
            card().expiryNotice()->isVisibleTo(screen)};
  }
  void pressResend() { card().resendButton()->click(); }
  // Returns at once when no ring is shown, so it tells something only after pressResend(), which
  // shows the ring before it returns.
  bool requestDone() {
    return waitUntil([this] { return !card().resendRing()->isVisibleTo(screen); });
  }
};

}  // namespace

TEST_F(OtpResendTest, TheCodeRunsOutOnTheTick180AndANewOneIsOfferedOnTheTick181) {
  openFromLogin();
  EXPECT_EQ(shown(), (Shown{"Resend OTP in 03:00", false, false, true, false}));
  tick(1);
  EXPECT_EQ(shown().countdown, QStringLiteral("Resend OTP in 02:59"));
  // 1 + 114 ticks leave 65 seconds, shown as 01:05, a value that needs a minute and a padded
  // second. The next 64 bring the count to 179, one second before the end.
  tick(114);
  EXPECT_EQ(shown().countdown, QStringLiteral("Resend OTP in 01:05"));
  tick(64);
  EXPECT_EQ(shown(), (Shown{"Resend OTP in 00:01", false, false, true, false}));
  tick(1);  // 180
  EXPECT_EQ(shown(), (Shown{"Resend OTP in 00:00", false, false, false, true}));
  EXPECT_EQ(card().expiryNotice()->text(), QStringLiteral("OTP has expired. Please request a new one."));
  tick(1);  // 181
  EXPECT_EQ(shown(), (Shown{"", true, false, false, true}));
  EXPECT_EQ(card().resendButton()->text(), QStringLiteral("Resend OTP"));
  tick(30);  // the countdown has stopped
  EXPECT_EQ(shown(), (Shown{"", true, false, false, true}));

  // A click on the cells of an expired code brings up a notice with its own wording, and still
  // nothing is sent.
  QTest::mouseClick(cells(), Qt::LeftButton);
  EXPECT_EQ(notice(), QStringLiteral("OTP expired. Please request a new one."));
  EXPECT_TRUE(backend().requests().empty());
}

TEST_F(OtpResendTest, ANewCodeIsRequestedWithTheDescriptorAndTheCountdownStartsAgain) {
  openFromLogin();
  tick(181);
  // Leftover characters, so that the cells found empty after the request show that it cleared
  // them.
  type("73");
  // Without the delay the state during the request might be over before it is compared.
  backend().injectFault(kCodePath, fake::Fault::delayed(300ms));
  pressResend();
  // Requesting: the countdown stands at 03:00 beside the ring, and "Submit" is back.
  EXPECT_EQ(shown(), (Shown{"Resend OTP in 03:00", true, true, true, false}));
  EXPECT_FALSE(card().resendButton()->isEnabled());
  ASSERT_TRUE(requestDone());

  const std::vector<fake::RecordedRequest> sent = sentTo(kCodePath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent.front().body,
            QByteArray(R"({"userId":")") + userId.toUtf8() +
                R"(","phoneNumber":"9876543210","otpType":"ALL","device":{"deviceId":")" +
                fakes.deviceInformation->machineIdentifier.toUtf8() +
                R"(","deviceName":"test-computer","deviceModel":"Test Model 1","deviceType":"Desktop",)"
                R"("ipAddress":"192.168.7.20"}})");

  EXPECT_EQ(cells()->text(), QString());
  EXPECT_TRUE(cells()->hasFocus());
  ASSERT_NE(OtpSentNotice::current(navigator), nullptr);
  // Also uses up the first second of the notice's four: 1000 + 2999 ms is one short of the limit,
  // and the last millisecond closes it.
  tick(1);
  EXPECT_EQ(shown(), (Shown{"Resend OTP in 02:59", false, false, true, false}));
  clock.advance(2999ms);
  EXPECT_NE(OtpSentNotice::current(navigator), nullptr);
  clock.advance(1ms);  // shown for 4 s
  EXPECT_EQ(OtpSentNotice::current(navigator), nullptr);

  type(kCode);  // the new code signs in
  ASSERT_TRUE(waitUntil([this] { return navigator->currentRouteName() == QStringLiteral("/home"); }));
  // The device record follows the move to "/home", so the test waits for it and does not end with
  // that request still open.
  ASSERT_TRUE(waitUntil([this] { return !state().deviceRecords.empty(); }));
}

TEST_F(OtpResendTest, AfterSignUpTheNewCodeRequestCarriesAnEmptyDevice) {
  open({});
  tick(181);
  pressResend();
  ASSERT_TRUE(requestDone());
  const std::vector<fake::RecordedRequest> sent = sentTo(kCodePath);
  ASSERT_EQ(sent.size(), 1u);
  // Unlike the code login, which fills in "Unknown" values, this request sends the device as an
  // empty object when there is no descriptor.
  EXPECT_TRUE(sent.front().body.endsWith(R"("otpType":"ALL","device":{}})")) << sent.front().body.constData();
}

TEST_F(OtpResendTest, ARefusedRequestOffersResendAgainWithTheCountdownFrozen) {
  struct Case {
    QByteArray answer;
    QString shown;
  };
  // Only a true "success" counts. The last answer sounds like one but lacks the member, so it is
  // treated as a refusal and its text appears as an ordinary notice.
  const Case cases[] = {
      {R"({"success":false,"message":"Too many requests"})", QStringLiteral("Too many requests")},
      {R"({"success":false})", QStringLiteral("Failed to resend OTP")},
      {R"({"message":"OTP sent successfully"})", QStringLiteral("OTP sent successfully")},  // no true "success"
  };
  for (const Case& c : cases) {
    openFromLogin();
    tick(181);
    backend().injectFault(kCodePath, fake::Fault::answer(200, c.answer));
    pressResend();
    ASSERT_TRUE(requestDone());
    EXPECT_EQ(notice(), c.shown) << c.answer.constData();
    // The countdown must not start again after a refusal: five ticks later it is still hidden and
    // the button still offered. Submit is available again although no new code was sent.
    tick(5);
    EXPECT_EQ(shown(), (Shown{"", true, false, true, false})) << c.answer.constData();
    EXPECT_EQ(OtpSentNotice::current(navigator), nullptr);
    SnackBarMessenger::of(navigator)->clear();
  }
  pressResend();  // offered again, and this time the service sends one
  ASSERT_TRUE(requestDone());
  EXPECT_NE(OtpSentNotice::current(navigator), nullptr);
  // The answered faults count as requests too: three refused and one that went through make four.
  EXPECT_EQ(sentTo(kCodePath).size(), std::size(cases) + 1);
}

TEST_F(OtpResendTest, AFailedRequestTellsTheMatchingWordsAndThenThatTheRequestFailed) {
  struct Case {
    fake::Fault fault;
    QStringList shown;
  };
  const QString failed = QStringLiteral("Failed to resend OTP. Please try again.");
  // A known failure gives two notices, first the matching words and then the general one. An error
  // without known words gives only the general one, so the order and the number of notices both
  // matter.
  const Case cases[] = {
      {fake::Fault::answer(500, R"({"status":500})"),
       {QStringLiteral("Server error or invalid Otp. Please try again later."), failed}},
      {fake::Fault::answer(400, "refused with 401"), {QStringLiteral("Session expired. Please login again."), failed}},
      {fake::Fault::dropConnection().always(), {QStringLiteral("No internet connection"), failed}},
      {fake::Fault::answer(504, "TimeoutException"), {QStringLiteral("Request timeout. Please try again."), failed}},
      {fake::Fault::answer(400, R"({"message":"User not found"})"), {failed}},
  };
  for (const Case& c : cases) {
    openFromLogin();
    tick(181);
    backend().injectFault(kCodePath, c.fault);
    pressResend();
    ASSERT_TRUE(requestDone());
    EXPECT_EQ(noticesInTurn(), c.shown) << c.fault.body.constData();
    EXPECT_EQ(shown(), (Shown{"", true, false, true, false}));
    // The dropped connection repeats until it is cleared, and the cases after it need their own
    // answers.
    backend().clearFaults();
  }
}

TEST_F(OtpResendTest, ASecondActivationBeforeTheScreenCaughtUpSendsNothingAndSaysHowLongToWait) {
  openFromLogin();
  tick(10);
  // Called directly because the button is hidden while the countdown runs. The method has to check
  // the time by itself: 180 - 10 leaves 170 seconds, which is also the 02:50 on the label.
  awaitTask(screen->resendOtp());
  EXPECT_EQ(notice(), QStringLiteral("Please wait 170 seconds before resending OTP"));
  EXPECT_TRUE(sentTo(kCodePath).empty());
  EXPECT_EQ(shown().countdown, QStringLiteral("Resend OTP in 02:50"));
}

TEST_F(OtpResendTest, TheSuccessNoticeStandsAtTheTopRightOfWideWindowsAndAcrossNarrowOnes) {
  struct Case {
    int width;
    bool fullWidth;
  };
  openFromLogin();
  tick(181);
  pressResend();
  ASSERT_TRUE(requestDone());
  OtpSentNotice* sent = OtpSentNotice::current(navigator);
  ASSERT_NE(sent, nullptr);
  // The same notice is resized through all four widths, so it has to follow the window while it is
  // open. 600 still counts as narrow and 601 as wide.
  for (const Case& c : {Case{1200, false}, Case{601, false}, Case{600, true}, Case{375, true}}) {
    navigator->resize(c.width, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(sent->y(), OtpSentNotice::kInset) << c.width;
    // QRect::right() is left + width - 1, hence the extra 1 beside the inset.
    EXPECT_EQ(sent->geometry().right(), c.width - OtpSentNotice::kInset - 1) << c.width;
    // Compares two truth values, so a wide window fails as well if the notice stretches across it.
    EXPECT_EQ(sent->width() == c.width - 2 * OtpSentNotice::kInset, c.fullWidth) << c.width;
  }
  sent->closeButton()->click();
  EXPECT_EQ(OtpSentNotice::current(navigator), nullptr);
}
