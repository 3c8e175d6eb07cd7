// The account-deletion request: its three steps, the code check that leaves
// no session behind, and a request reported as submitted only when taken.
#include <QScrollArea>

#include "look/app_icon.h"
#include "look/root_appearance.h"
#include "settings/code_entry_field.h"
#include "settings/delete_account_screen.h"
#include "settings_fixture.h"
#include "support/screenshot.h"
#include "widgets/page_bar.h"

namespace {

// Takes the deletion screen through sending a code (step 0), checking it (step 1) and confirming
// (step 2), and compares what it shows with what the fake backend recorded. openRequest lets the
// profile load end first, reachConfirmation goes from step 0 to step 2 with the issued code, and
// confirmDeletion then answers the question. The sessions, device records and requests kept by the
// backend tell whether a step had an effect. Injected faults replace its answers on the three
// paths named here, which must match those the screen calls.
const QString kDeletionCodePath = QStringLiteral("/api/auth/generate-otp");
const QString kDeletionLoginPath = QStringLiteral("/api/auth/login/otp");
const QString kDeletionLogoutAllPath = QStringLiteral("/api/device/logout-all");

class DeleteAccountTest : public SettingsTest {
 protected:
  DeleteAccountScreen* openRequest() {
    auto* screen = open(new DeleteAccountScreen, QStringLiteral("/delete_account"));
    // The profile load may replace the number; let it end first.
    EXPECT_TRUE(waitUntil([this] { return !sentTo(QStringLiteral("/api/user/getprofile")).empty(); }));
    // The wait above ends when the request is recorded, not when it is answered, so the answer
    // gets a moment to arrive.
    QTest::qWait(20);
    return screen;
  }
  // Counted on the backend's side, so a session the app has forgotten but not ended still shows.
  size_t liveSessions() { return state().sessions.activeSessionsOf(userId).size(); }
  // Steps 0 and 1 with the issued code.
  void reachConfirmation(DeleteAccountScreen* screen) {
    tap(screen->sendButton());
    // Both the step and the end of loading are awaited, so the next tap meets an idle page.
    ASSERT_TRUE(waitUntil([screen] { return screen->currentStep() == 1 && !screen->isLoading(); }));
    // The code exists once the tap above has been answered, so it cannot be fetched any earlier.
    screen->codeField()->setText(state().codes.lastIssued(userId));
    tap(screen->verifyButton());
    ASSERT_TRUE(waitUntil([screen] { return screen->currentStep() == 2 && !screen->isLoading(); }));
  }
  void confirmDeletion(DeleteAccountScreen* screen) {
    tap(screen->deleteButton());
    ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
    EXPECT_EQ(question()->title()->text(), "Confirm Deletion");
    // This returns without waiting for the outcome, as success and failure show in different ways;
    // the caller waits for the one it expects.
    answer(true);
  }
};

}  // namespace

TEST_F(DeleteAccountTest, TheThreeStepsEndEverySessionAndLeadToLogin) {
  // A second session, as from another device, so that ending every session means more than ending
  // the app's own.
  const QString phone = state().signIn(userId, {}).sessionId;
  DeleteAccountScreen* screen = openRequest();
  EXPECT_EQ(screen->phoneLabel()->text(), "+91 9876543210");
  // Taken before the code check, which signs in with the code and so opens a session of its own;
  // the count has to be the same afterwards.
  const size_t before = liveSessions();
  reachConfirmation(screen);
  const QByteArray codeBody = sentTo(kDeletionCodePath).back().body;
  // Compared up to the device part, whose contents are not fixed here, apart from the token looked
  // for next.
  EXPECT_TRUE(codeBody.startsWith(QByteArray(R"({"userId":")") + userId.toUtf8() + R"(","otpType":"ALL","device":{)"));
  EXPECT_TRUE(codeBody.contains(R"("fcmToken":"fcm_not_available")"));
  EXPECT_TRUE(sentTo(kDeletionLoginPath).back().body.startsWith(R"({"username":"9876543210","otp":")"));
  // The code login's own session does not stay behind.
  EXPECT_EQ(liveSessions(), before);
  EXPECT_FALSE(signedOut());

  confirmDeletion(screen);
  // The route and the sign-out are awaited together, as one may come before the other.
  ASSERT_TRUE(waitUntil([this] { return navigator->currentRouteName() == QLatin1String("/login") && signedOut(); }));
  EXPECT_EQ(liveSessions(), 0u);
  // The other device's session keeps its record but is no longer active.
  EXPECT_FALSE(state().sessions.find(phone)->active);
  ASSERT_EQ(state().deviceRecords.size(), 1u);
  EXPECT_EQ(state().deviceRecords.front().deviceClientId, "Unknown");
  EXPECT_EQ(notice(),
            "Your account deletion request has been submitted. It will take up to 60 days to permanently "
            "delete your account data.");
  EXPECT_EQ(shownNotice()->colour, noticeColour(NoticeKind::Confirmation));
}

TEST_F(DeleteAccountTest, EnterInTheCodeChecksItAsVerifyAndProceedDoes) {
  DeleteAccountScreen* screen = openRequest();
  tap(screen->sendButton());
  ASSERT_TRUE(waitUntil([screen] { return screen->currentStep() == 1 && !screen->isLoading(); }));
  screen->codeField()->setFocus();
  // Typed key by key into the focused field, so Return arrives the way it would from a person.
  QTest::keyClicks(screen->codeField(), state().codes.lastIssued(userId));
  QTest::keyClick(screen->codeField(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([screen] { return screen->currentStep() == 2 && !screen->isLoading(); }));
  // One request shows that Return does not set off the check twice.
  EXPECT_EQ(sentTo(kDeletionLoginPath).size(), 1u);
}

// The request counts as submitted only when the service took it.
TEST_F(DeleteAccountTest, ARefusedOrFailedRequestSaysSoAndKeepsTheSession) {
  DeleteAccountScreen* screen = openRequest();
  // Done once for all rows: every failure has to leave the page on step 2, where the next row
  // confirms again.
  reachConfirmation(screen);
  // The reason in the service's own words, never its raw answer, and a
  // refusal's words when it has none.
  const struct {
    const char* name;
    fake::Fault fault;
    const char* reason;
  } rows[] = {
      {"refused", fake::Fault::answer(200, R"({"success":false,"message":"Try later"})"), "Try later"},
      {"refused without words", fake::Fault::answer(200, R"({"success":false})"), "Could not log out from all devices"},
      {"failed", fake::Fault::answer(503, "Service unavailable"), "Service unavailable"},
      {"failed with a JSON answer", fake::Fault::answer(503, R"({"success":false,"message":"Service busy"})"),
       "Service busy"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Injected before the confirmation, which is what sends the request.
    backend().injectFault(kDeletionLogoutAllPath, row.fault);
    confirmDeletion(screen);
    ASSERT_TRUE(waitUntil([this] { return shownNotice().has_value(); }));
    // The fixed opening is followed by the reason alone, so the JSON answers must have been read
    // for their message.
    EXPECT_EQ(notice(), QStringLiteral("Your deletion request could not be submitted: ") + row.reason);
    EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFFE16B6B));
    EXPECT_FALSE(signedOut());
    EXPECT_EQ(screen->currentStep(), 2);
    EXPECT_FALSE(screen->isLoading());
    // No device record may be left by a request that was not taken.
    EXPECT_TRUE(state().deviceRecords.empty());
    // A notice left standing would end the next round's wait at once, and the old text would be
    // compared.
    dismissNotice();
  }
}

TEST_F(DeleteAccountTest, TheStepsRefuseWhatTheyCannotSend) {
  // Both are removed before the screen opens. The country code has a fallback, +91, but the user
  // id has none, so sending is refused.
  store->remove(QStringLiteral("countryCode"));
  store->remove(QStringLiteral("userId"));
  DeleteAccountScreen* screen = openRequest();
  EXPECT_EQ(screen->countryCode(), "+91");
  // No wait is needed after this tap, since the refusal comes before any request.
  tap(screen->sendButton());
  EXPECT_EQ(screen->errorMessage(), "User session not found. Please log in again.");
  EXPECT_TRUE(sentTo(kDeletionCodePath).empty());
}

TEST_F(DeleteAccountTest, CodesAndAnswersOfTheCodeCheck) {
  DeleteAccountScreen* screen = openRequest();
  tap(screen->sendButton());
  ASSERT_TRUE(waitUntil([screen] { return screen->currentStep() == 1; }));
  // " 12 " is four characters with its spaces and is still refused, while "12a4" further down goes
  // to the service. The letter is therefore no bar.
  for (const char* code : {"", " 12 ", "abc"}) {
    screen->codeField()->setText(QString::fromLatin1(code));
    tap(screen->verifyButton());
    EXPECT_EQ(screen->errorMessage(), "Please enter a valid verification code") << code;
  }
  EXPECT_TRUE(sentTo(kDeletionLoginPath).empty());
  // The last row has to stay last, because it moves the page on to step 2. It shows that a token
  // counts as a passed check even when success is false.
  const struct {
    const char* name;
    fake::Fault fault;
    const char* message;  // none: step 2
  } rows[] = {
      {"wrong code", fake::Fault::answer(200, R"({"success":false,"message":"Invalid OTP"})"), "Invalid OTP"},
      {"refused bare", fake::Fault::answer(200, R"({"success":false})"), "Incorrect OTP code. Please try again."},
      {"server error", fake::Fault::answer(500, "x"), "Incorrect or expired OTP verification code."},
      {"token without success", fake::Fault::answer(200, R"({"success":false,"accessToken":"t"})"), nullptr},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    backend().injectFault(kDeletionLoginPath, row.fault);
    // Passes the page's own check, and the injected answer decides the rest, so no issued code is
    // needed.
    screen->codeField()->setText(QStringLiteral("12a4"));
    tap(screen->verifyButton());
    ASSERT_TRUE(waitUntil([&] { return !screen->isLoading(); }));
    if (row.message) {
      EXPECT_EQ(screen->errorMessage(), QString::fromLatin1(row.message));
      EXPECT_EQ(screen->currentStep(), 1);
    } else {
      EXPECT_EQ(screen->currentStep(), 2);
    }
  }
  // Looked for after failed and passed checks alike: the typed code must not reach the log in
  // either case.
  EXPECT_FALSE(log.anyContains(QStringLiteral("12a4")));
  // Back from step 2 leaves without a call.
  const size_t calls = backend().requestsTo(kDeletionLogoutAllPath).size();
  tap(screen->appBar()->backButton());
  EXPECT_EQ(navigator->currentRouteName(), "/home");
  EXPECT_EQ(backend().requestsTo(kDeletionLogoutAllPath).size(), calls);
}

TEST_F(DeleteAccountTest, BackFromTheCodeStepKeepsTheCodeAndClearsTheMessage) {
  DeleteAccountScreen* screen = openRequest();
  tap(screen->sendButton());
  ASSERT_TRUE(waitUntil([screen] { return screen->currentStep() == 1; }));
  // Too short to be accepted, which puts up the message that going back has to clear.
  screen->codeField()->setText(QStringLiteral("12"));
  tap(screen->verifyButton());
  ASSERT_TRUE(screen->errorMessage().has_value());
  // From the code step, back goes one step down and stays on the page; from the confirmation it
  // leaves the page.
  tap(screen->appBar()->backButton());
  EXPECT_EQ(screen->currentStep(), 0);
  // The message is gone altogether, not merely an empty text.
  EXPECT_EQ(screen->errorMessage(), std::nullopt);
  EXPECT_EQ(screen->codeField()->text(), "12");
}

TEST_F(DeleteAccountTest, AProfileNumberReplacesTheStoredOne) {
  // Set up before the screen opens and loads the profile. The number comes as a JSON number, not a
  // text, and at ten digits it is too large for 32 bits, hence the LL.
  answerOnce(QStringLiteral("/api/user/getprofile"),
             {{"success", true}, {"data", QJsonObject{{"mobileNo", 9123456789LL}}}});
  DeleteAccountScreen* screen = openRequest();
  ASSERT_TRUE(waitUntil([screen] { return screen->phoneNumber() == QLatin1String("9123456789"); }));
  // The new number replaces the stored one as well as the one on the page.
  EXPECT_EQ(store->getString(QStringLiteral("phoneNumber")), "9123456789");
}

TEST_F(DeleteAccountTest, TheStepIconGrowsInTheLargeClassOnly) {
  // Opened without the helper because the window needs its size from the start.
  auto* screen = open(new DeleteAccountScreen, QStringLiteral("/delete_account"), QSize(1700, 900));
  struct Row {
    int width;
    double size;
  };
  // 1599 and 1600 stand on either side of the border. The widths go down and then up again, so the
  // icon has to shrink and grow on an open page.
  for (const Row& row : {Row{1700, 64}, Row{1599, 48}, Row{420, 48}, Row{1600, 64}}) {
    navigator->resize(row.width, 900);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->stepIcon()->iconSize(), row.size) << row.width;
  }
  reachConfirmation(screen);
  // The window is still 1600 wide from the last row, and the size has to hold on the confirmation
  // step too.
  EXPECT_EQ(screen->stepIcon()->iconSize(), 64);
}

TEST_F(DeleteAccountTest, TheConfirmationShowsBothButtonsWholeInEitherThemeAtEveryWidth) {
  DeleteAccountScreen* screen = openRequest();
  // The step is reached once; theme and width then change under the open page.
  reachConfirmation(screen);
  for (const bool dark : {false, true}) {
    RootAppearance::instance().apply(dark, 1.0);
    for (const int width : {375, 600, 1024, 1280, 1600}) {
      SCOPED_TRACE(QStringLiteral("%1 %2").arg(width).arg(dark ? "dark" : "light").toStdString());
      navigator->resize(width, 720);
      // Pending layout requests are delivered first, or the boxes below could still have the sizes
      // of the width before.
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      QCoreApplication::processEvents();
      for (QPushButton* button : {screen->deleteButton(), screen->keepButton()}) {
        ASSERT_TRUE(button->isVisible());
        EXPECT_LE(button->minimumHeight(), button->maximumHeight()) << button->text().toStdString();
        // Every box around the button holds it whole, up to the scrolled content.
        for (QWidget* around = button->parentWidget(); around; around = around->parentWidget()) {
          // The button's rectangle in the coordinates of the box around it. A button can be
          // visible and of the right size and still be cut off by a box that is too low, which
          // this finds.
          const QRect inside(button->mapTo(around, QPoint(0, 0)), button->size());
          EXPECT_TRUE(around->rect().contains(inside))
              << button->text().toStdString() << " at " << inside.y() << "+" << inside.height() << " in "
              << around->metaObject()->className() << " " << around->height();
          // A scroll area holds a viewport, and the viewport holds the content. When the
          // grandparent is the scroll area, this box is the content; the climb stops there, as the
          // viewport may rightly show just a part of it.
          if (around->parentWidget() && qobject_cast<QScrollArea*>(around->parentWidget()->parentWidget())) break;
        }
      }
      (void)saveScreenshot(screen,
                           QStringLiteral("delete_account_confirmation_%1_%2").arg(width).arg(dark ? "dark" : "light"));
    }
  }
  // The theme is shared by the whole program, so the light one at scale 1.0 is put back for the
  // tests that follow.
  RootAppearance::instance().apply(false, 1.0);
}
