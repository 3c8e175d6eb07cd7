// Verification of the phone and the e-mail: codes asked for and checked, the
// flags kept per account, and outcomes that arrive late.
#include "session/verification_flags.h"
#include "settings/code_entry_field.h"
#include "settings/verification_channel_card.h"
#include "settings/verification_screen.h"
#include "settings_fixture.h"
#include "support/layout_audit.h"
#include "support/tab_focus.h"
#include "widgets/busy_button.h"
#include "widgets/wrapping_text.h"

#include <QImage>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Follows a verification code from request to check against a fake backend, and the verified flags
// that result. A test opens the screen, taps a channel's card, asks for a code, reads the issued
// one from the backend's state and types it in. Flags live both in a plain store key and in a
// record for each account, and opening the screen reconciles the two with the profile. Faults are
// injected before the action that triggers the request, and time moves by a clock that the tests
// advance.
const QString kCodePath = QStringLiteral("/api/auth/generate-otp");
const QString kCheckPath = QStringLiteral("/api/auth/verify-otp");

// Holds the steps the tests repeat. They check with EXPECT, because gtest's ASSERT macros cannot
// be used in a function that returns a value; after a failure here the test runs on.
class VerificationTest : public SettingsTest {
 protected:
  VerificationScreen* openVerification() {
    auto* screen = open(new VerificationScreen, QStringLiteral("/verification"));
    // The cards get their values from the profile, so nothing on them is meaningful until loading
    // has ended, whether it succeeded or not.
    EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    return screen;
  }
  // Opens `card`'s panel and asks for a code; returns the code the backend issued.
  QString requestCode(VerificationScreen* screen, VerificationChannelCard* card) {
    // A tap on an open card closes it, so this must be called while `card` is closed.
    tap(card);
    EXPECT_EQ(screen->selectedChannel(), card->channel());
    tap(screen->sendButton());
    EXPECT_TRUE(waitUntil([screen] { return screen->otpSent(); }));
    // Read after otpSent() turned true, so it is the code of this request and not of an earlier
    // one.
    return state().codes.lastIssued(userId);
  }
  // Replaces whatever the field held and presses the button, but does not wait: a code refused on
  // the spot sends nothing, and otherwise the caller waits for the outcome it expects.
  void typeCode(VerificationScreen* screen, const QString& code) {
    screen->codeField()->setText(code);
    tap(screen->verifyButton());
  }
  QString chip(VerificationChannelCard* card) { return card->chipLabel()->text(); }
};

// Counts the lines as wrapped on screen, not the paragraphs. A block that has not been laid out
// has no lines, so pending layout must be done before the call.
int linesOf(const WrappingText* text) {
  int lines = 0;
  for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next())
    lines += block.layout()->lineCount();
  return lines;
}

// Where `text`, as laid out now, starts a line in the middle of a word.
QStringList breaksInsideWords(const WrappingText* text) {
  QStringList breaks;
  for (QTextBlock block = text->document()->begin(); block.isValid(); block = block.next()) {
    const QString content = block.text();
    const QTextLayout* layout = block.layout();
    // Begins at the second line, because the first cannot start inside a word.
    for (int i = 1; i < layout->lineCount(); ++i) {
      const int start = layout->lineAt(i).textStart();
      // The blank at a wrap stays at the end of the upper line, so a line that starts a word has a
      // space just before it. "Verification" broken after six letters has an "i" there and is
      // reported as "Verifi/cation".
      if (start > 0 && !content.at(start - 1).isSpace()) breaks.append(content.left(start) + "/" + content.mid(start));
    }
  }
  return breaks;
}

}  // namespace

TEST_F(VerificationTest, ThePhoneAndTheEmailAreVerifiedWithTheirCodes) {
  VerificationScreen* screen = openVerification();
  EXPECT_EQ(screen->statusTitle()->text(), "Account Status: Action Required");
  EXPECT_EQ(chip(screen->mobileCard()), "Pending");
  EXPECT_EQ(screen->mobileCard()->valueLabel()->text(), "9876543210");
  EXPECT_EQ(screen->emailCard()->valueLabel()->text(), "asha@example.com");

  const QString phoneCode = requestCode(screen, screen->mobileCard());
  EXPECT_EQ(screen->successMessage(), "Verification code sent successfully to registered channels.");
  // Three minutes, and the clock stands still until a test advances it.
  EXPECT_EQ(screen->countdownLabel()->text(), "Code expires in: 03:00");
  const QByteArray body = sentTo(kCodePath).back().body;
  // The whole body is compared, so the order of its keys counts as well.
  EXPECT_EQ(body, QByteArray(R"({"userId":")") + userId.toUtf8() + R"(","otpType":"MOBILE"})");

  // A wrong code leaves the entry open: the right one is typed next without asking for a new code.
  typeCode(screen, QStringLiteral("000000"));
  ASSERT_TRUE(waitUntil([screen] { return screen->errorMessage().has_value(); }));
  EXPECT_EQ(screen->errorMessage(), "Invalid or expired OTP");
  typeCode(screen, phoneCode);
  ASSERT_TRUE(waitUntil([screen] { return screen->isPhoneVerified(); }));
  EXPECT_EQ(screen->successMessage(), "OTP Verified Successfully! Your connection channels are active.");
  // Success closes the code entry, so the e-mail below starts with a request of its own.
  EXPECT_FALSE(screen->otpSent());
  EXPECT_EQ(chip(screen->mobileCard()), "Verified");
  EXPECT_EQ(store->getBool(QStringLiteral("isPhoneVerified")), true);
  EXPECT_TRUE(sentTo(kCheckPath).back().body.contains(QByteArray(R"("OtpCode":")") + phoneCode.toUtf8() + "\""));

  const QString emailCode = requestCode(screen, screen->emailCard());
  typeCode(screen, emailCode);
  ASSERT_TRUE(waitUntil([screen] { return screen->isEmailVerified(); }));
  EXPECT_EQ(screen->statusTitle()->text(), "Account Status: Active & Secured");
  // The check spells its keys and channel differently from the request for a code: "OtpType" with
  // "Email" here, "otpType" with "MOBILE" there. One form cannot stand in for the other.
  EXPECT_TRUE(sentTo(kCheckPath).back().body.contains(R"("OtpType":"Email")"));

  // Opened again, the flags come from the store.
  navigator->remove(screen);
  VerificationScreen* again = openVerification();
  EXPECT_EQ(chip(again->mobileCard()), "Verified");
  EXPECT_EQ(chip(again->emailCard()), "Verified");
}

TEST_F(VerificationTest, TheCardsTakeTheFocusAndOpenWithSpaceAndEnterInTheCodeVerifies) {
  VerificationScreen* screen = openVerification();
  VerificationChannelCard* mobile = screen->mobileCard();
  VerificationChannelCard* email = screen->emailCard();
  const QImage plain = mobile->grab().toImage();
  ASSERT_TRUE(tabTo(screen, mobile));
  EXPECT_NE(mobile->grab().toImage(), plain) << "the card wears the focus mark";
  QTest::keyClick(mobile, Qt::Key_Space);
  EXPECT_EQ(screen->selectedChannel(), mobile->channel());
  ASSERT_TRUE(tabTo(screen, email));
  QTest::keyClick(email, Qt::Key_Return);
  EXPECT_EQ(screen->selectedChannel(), email->channel());
  ASSERT_TRUE(tabTo(screen, mobile));
  // Qt tells the main Return key from the keypad's Enter, so both are tried.
  QTest::keyClick(mobile, Qt::Key_Enter);
  ASSERT_EQ(screen->selectedChannel(), mobile->channel());

  ASSERT_TRUE(tabTo(screen, screen->sendButton()));
  QTest::keyClick(screen->sendButton(), Qt::Key_Space);
  ASSERT_TRUE(waitUntil([screen] { return screen->otpSent(); }));
  const QString code = state().codes.lastIssued(userId);
  ASSERT_TRUE(tabTo(screen, screen->codeField()));
  QTest::keyClicks(screen->codeField(), code);
  QTest::keyClick(screen->codeField(), Qt::Key_Return);
  ASSERT_TRUE(waitUntil([screen] { return screen->isPhoneVerified(); }));
  // A key the field let through would reach the card as well, which opens and closes with Enter.
  // One request and an unchanged channel show that it does not.
  EXPECT_EQ(sentTo(kCheckPath).size(), 1u) << "the field's Enter is not the card's too";
  EXPECT_EQ(screen->selectedChannel(), mobile->channel());
}

TEST_F(VerificationTest, CodesThatAreTooShortAreRefusedHereAndFailuresReadClearly) {
  VerificationScreen* screen = openVerification();
  requestCode(screen, screen->mobileCard());
  // Counted before the refusals, so that the same count after them proves no request was sent.
  const size_t checks = sentTo(kCheckPath).size();
  // Blanks around the code do not count: " 12 " has four characters but only two of a code. Four
  // characters, as in "12ab" below, are enough to be sent.
  for (const char* code : {"", "   ", "123", " 12 "}) {
    typeCode(screen, QString::fromLatin1(code));
    EXPECT_EQ(screen->errorMessage(), "Please enter a valid verification code") << code;
  }
  EXPECT_EQ(sentTo(kCheckPath).size(), checks);
  // The limit of six holds for text set by the program too; the rest is cut off.
  screen->codeField()->setText(QStringLiteral("12345678"));
  EXPECT_EQ(screen->codeField()->text(), "123456");

  // None of these answers brings a usable message, so the screen shows its own. An answer that
  // cannot be read counts as a wrong code, while a server error has different words.
  const struct {
    const char* name;
    fake::Fault fault;
    const char* message;
  } rows[] = {
      {"letters", fake::Fault::answer(200, R"({"success":false})"), "Incorrect OTP code. Please try again."},
      {"server error", fake::Fault::answer(500, "boom"), "Incorrect or expired OTP verification code."},
      {"not JSON", fake::Fault::malformedJson(), "Incorrect OTP code. Please try again."},
  };
  for (const auto& row : rows) {
    backend().injectFault(kCheckPath, row.fault);
    typeCode(screen, QStringLiteral("12ab"));
    // Neighbouring rows expect different messages, so one left over from the row before cannot end
    // the wait early.
    ASSERT_TRUE(waitUntil([&] { return !screen->isVerifying() && screen->errorMessage() == row.message; })) << row.name;
  }
  EXPECT_FALSE(screen->isPhoneVerified());
  // The code a user typed must not reach the log.
  EXPECT_FALSE(log.anyContains(QStringLiteral("12ab")));

  // With no connection the request for a new code fails, which ends in the screen's general
  // message.
  fakes.connectivity->report({platform::ConnectionKind::None});
  tap(screen->resendButton());
  ASSERT_TRUE(waitUntil([screen] { return !screen->isSending(); }));
  EXPECT_EQ(screen->errorMessage(), "An error occurred while sending OTP.");
  fakes.connectivity->report({platform::ConnectionKind::Wifi});
}

TEST_F(VerificationTest, TheCountdownClosesTheCodeEntryAfterItsLastTick) {
  VerificationScreen* screen = openVerification();
  requestCode(screen, screen->mobileCard());
  screen->codeField()->setText(QStringLiteral("12"));
  // 180 - 179 leaves one second on the label.
  clock.advance(179s);
  EXPECT_EQ(screen->countdownLabel()->text(), "Code expires in: 00:01");
  clock.advance(1s);
  EXPECT_EQ(screen->countdownLabel()->text(), "Code expires in: 00:00");
  EXPECT_TRUE(screen->otpSent());
  // The entry stays open while the label reads 00:00 and closes one tick later, at 181 seconds.
  clock.advance(1s);
  EXPECT_FALSE(screen->otpSent());
  EXPECT_TRUE(screen->sendButton()->isVisible());
  // Running out of time keeps what was typed; closing the card is what empties the field.
  EXPECT_EQ(screen->codeField()->text(), "12");
  // A second tap on the open card closes it and empties the field.
  tap(screen->mobileCard());
  EXPECT_EQ(screen->selectedChannel(), "");
  EXPECT_EQ(screen->codeField()->text(), "");
}

TEST_F(VerificationTest, WithoutAnEmailAddressItsCardDoesNotOpen) {
  // Changed before the screen opens, because the address is read from the profile it loads then.
  state().users.find(userId)->email.clear();
  VerificationScreen* screen = openVerification();
  // The phone's card is opened first to show that the refused tap on the other one leaves the
  // selection alone.
  tap(screen->mobileCard());
  tap(screen->emailCard());
  EXPECT_EQ(notice(), "Email address is not configured on your profile.");
  EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFFE16B6B));
  EXPECT_EQ(screen->selectedChannel(), "MOBILE");
  EXPECT_EQ(screen->emailCard()->valueLabel()->text(), "Not Configured");
}

TEST_F(VerificationTest, AFailedProfileLoadLeavesEverythingPending) {
  // Both the plain flag and the account's record say verified, so "Pending" below can only come
  // from the failed load.
  store->setBool(QStringLiteral("isPhoneVerified"), true);
  verification_flags::markVerified(verification_flags::Channel::phone, userId);
  backend().injectFault(QStringLiteral("/api/user/getprofile"), fake::Fault::answer(500, "down"));
  VerificationScreen* screen = openVerification();
  // The failed load goes to the log without a notice; the user hears of it on asking for a code.
  EXPECT_EQ(notice(), "");
  EXPECT_EQ(chip(screen->mobileCard()), "Pending");
  EXPECT_EQ(screen->mobileCard()->valueLabel()->text(), "Not Available");
  tap(screen->mobileCard());
  tap(screen->sendButton());
  EXPECT_EQ(notice(), "User profile not loaded yet.");
  EXPECT_TRUE(log.anyContains(QStringLiteral("Error fetching profile in VerificationScreen: ")));
}

// A flag set by one user never shows another user of this computer as verified.
TEST_F(VerificationTest, TheVerifiedFlagsBelongToTheirAccount) {
  VerificationScreen* screen = openVerification();
  // The inner call runs first, so the code has been issued before it is typed.
  typeCode(screen, requestCode(screen, screen->mobileCard()));
  ASSERT_TRUE(waitUntil([screen] { return screen->isPhoneVerified(); }));
  navigator->remove(screen);

  const QString other = signIn(QStringLiteral("9123456789"));
  ASSERT_NE(other, userId);
  VerificationScreen* theirs = openVerification();
  EXPECT_EQ(chip(theirs->mobileCard()), "Pending");
  // Opening the screen for the second account no longer leaves the first one's plain flag set. An
  // absent value and false are both accepted.
  EXPECT_FALSE(store->getBool(QStringLiteral("isPhoneVerified")).value_or(false));
  navigator->remove(theirs);

  // The stored id alone decides whose flags are read, so the first account returns without another
  // sign-in.
  store->setString(QStringLiteral("userId"), userId);
  VerificationScreen* mine = openVerification();
  EXPECT_EQ(chip(mine->mobileCard()), "Verified");
  // The plain flag is set again from the account's own record.
  EXPECT_EQ(store->getBool(QStringLiteral("isPhoneVerified")), true);
}

// An outcome that arrives after the user switched channel lands on the channel it was for.
TEST_F(VerificationTest, ALateOutcomeLandsOnItsOwnChannel) {
  VerificationScreen* screen = openVerification();
  const QString code = requestCode(screen, screen->mobileCard());
  // Holds the answer back for 300 ms, long enough to switch cards while the check is on its way.
  backend().injectFault(kCheckPath, fake::Fault::delayed(300ms));
  typeCode(screen, code);
  // The request must have left before the switch, or the outcome would not be a late one.
  ASSERT_TRUE(waitUntil([this] { return !sentTo(kCheckPath).empty(); }));
  tap(screen->emailCard());
  ASSERT_EQ(screen->selectedChannel(), "EMAIL");
  ASSERT_TRUE(waitUntil([screen] { return !screen->isVerifying(); }));
  EXPECT_TRUE(screen->isPhoneVerified());
  EXPECT_FALSE(screen->isEmailVerified());
  EXPECT_FALSE(store->getBool(QStringLiteral("isEmailVerified")).value_or(false));
  EXPECT_EQ(store->getBool(QStringLiteral("isPhoneVerified")), true);
  // The e-mail's panel is open now, so the phone's success is recorded without a message there.
  EXPECT_EQ(screen->successMessage(), std::nullopt);

  backend().injectFault(kCodePath, fake::Fault::delayed(300ms));
  tap(screen->sendButton());
  // The first request was made by requestCode; the second is the e-mail's, delayed.
  ASSERT_TRUE(waitUntil([this] { return sentTo(kCodePath).size() == 2; }));
  tap(screen->mobileCard());
  ASSERT_TRUE(waitUntil([screen] { return !screen->isSending(); }));
  // The e-mail's code was sent, but the open panel is the phone's and must not show a code entry
  // for it.
  EXPECT_FALSE(screen->otpSent());
  EXPECT_EQ(screen->successMessage(), std::nullopt);
}

// At a large font scale in a phone-wide window, the cards and an open panel
// with its code entry wrap where they must: nothing is cut and nothing makes
// the page scroll sideways.
TEST_F(VerificationTest, AnOpenPanelFitsAPhoneWideWindowAtALargeFontScale) {
  awaitTask(ThemeManager::instance().setFontScale(1.5));
  useTheme(false);  // the root's text scale follows
  auto* screen = open(new VerificationScreen, QStringLiteral("/verification"), {375, 800});
  ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
  requestCode(screen, screen->mobileCard());
  QCoreApplication::processEvents();
  // Two rules of the audit matter here; its other findings are passed over.
  for (const LayoutFinding& finding : auditLayout(screen)) {
    EXPECT_NE(finding.rule, kHorizontalScroll) << finding.widget.toStdString();
    EXPECT_NE(finding.rule, kCutText) << finding.widget.toStdString() << " " << finding.detail.toStdString();
  }
}

// The chip makes room under the texts when beside them it would break the
// label inside a word or the value at all; where the row holds them, it
// stays beside them.
TEST_F(VerificationTest, TheChipGoesUnderTheTextsRatherThanBreakAWord) {
  // A long address makes the value need more of the row, which is what pushes the chip away.
  state().users.find(userId)->email = QStringLiteral("aarav.sharma@example.com");
  auto* screen = open(new VerificationScreen, QStringLiteral("/verification"), {375, 800});
  ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
  const QList<VerificationChannelCard*> cards{screen->mobileCard(), screen->emailCard()};
  // At the usual scale there is room beside the texts even in the narrow window.
  for (const int width : {375, 1024}) {
    navigator->resize(width, 800);
    QCoreApplication::processEvents();
    for (VerificationChannelCard* card : cards) EXPECT_TRUE(card->isChipBeside()) << width;
  }

  awaitTask(ThemeManager::instance().setFontScale(1.5));
  useTheme(false);  // the root's text scale follows
  // Through the widths where each card's chip moves, in steps finer than the
  // icon is wide: beside the texts, it breaks neither of them.
  for (int width = 375; width <= 1024; width += 24) {
    SCOPED_TRACE(width);
    navigator->resize(width, 800);
    QCoreApplication::processEvents();
    for (VerificationChannelCard* card : cards) {
      // Under the texts the chip takes no width from them, so there is nothing to check at this
      // width.
      if (!card->isChipBeside()) continue;
      EXPECT_EQ(breaksInsideWords(card->labelText()).join(", ").toStdString(), "") << card->channel().toStdString();
      EXPECT_EQ(linesOf(card->valueLabel()), 1) << card->valueLabel()->text().toStdString();
    }
  }
  navigator->resize(375, 800);
  QCoreApplication::processEvents();
  // Coming back from the wide window, the chip has to move down again, and the texts then fit
  // whole.
  EXPECT_FALSE(screen->mobileCard()->isChipBeside());
  EXPECT_EQ(breaksInsideWords(screen->mobileCard()->labelText()).join(", ").toStdString(), "");
  EXPECT_EQ(linesOf(screen->mobileCard()->valueLabel()), 1);
}
