// Pictures of the code screen at every layout width in both themes, and of
// its states, notices and exit question, for a person to look at, each checked
// to show the theme's page with the card where the layout puts it.
#include <gtest/gtest.h>

#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "otp_screen_fixture.h"
#include "support/screenshot.h"

namespace {

struct Look {
  int width;
  int height;
  bool dark;
  int cardWidth;
};

class OtpScreenshots : public OtpScreenTest, public ::testing::WithParamInterface<Look> {
 protected:
  void SetUp() override {
    OtpScreenTest::SetUp();
    RootAppearance::instance().apply(GetParam().dark, 1.0);
    navigator->resize(GetParam().width, GetParam().height);
    openFromLogin();
  }
  void TearDown() override {
    RootAppearance::instance().apply(false, 1.0);
    OtpScreenTest::TearDown();
  }
  enum class Over { Page, Dialog };
  // Takes the picture; it must show something, the page's own colour at its
  // corner unless a dialog's barrier dims it, and the card in the middle at the
  // width the layout gives it.
  void save(const char* state, Over over = Over::Page) {
    sign_in_steps::restPointer(navigator);
    QCoreApplication::processEvents();
    const QString name = QStringLiteral("otp_%1_%2_%3")
                             .arg(QString::fromLatin1(state))
                             .arg(GetParam().width)
                             .arg(GetParam().dark ? QStringLiteral("dark") : QStringLiteral("light"));
    const std::optional<Screenshot> shot = saveScreenshot(navigator, name);
    ASSERT_TRUE(isAPicture(shot)) << state;
    const QColor page = AppTheme::backgroundColor(GetParam().dark);
    if (over == Over::Page)
      EXPECT_EQ(shot->colourAt({2, 2}), page) << state;
    else
      EXPECT_NE(shot->colourAt({2, 2}), page) << state;
    const QRect face(card().mapTo(navigator, card().cardRect().topLeft()), card().cardRect().size());
    EXPECT_EQ(face.width(), GetParam().cardWidth) << state;
    EXPECT_NEAR(face.center().x(), GetParam().width / 2, 1) << state;
  }
};

std::string lookName(const ::testing::TestParamInfo<Look>& info) {
  return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light");
}

}  // namespace

TEST_P(OtpScreenshots, Counting) {
  type("731");
  tick(65);
  save("counting");
}

TEST_P(OtpScreenshots, NewCodeOffered) {
  tick(181);
  QTest::mouseClick(cells(), Qt::LeftButton);
  save("expired");
}

TEST_P(OtpScreenshots, ExitQuestion) {
  QTest::keyClick(cells(), Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([this] { return navigator->isDialogOnTop(); }));
  save("exit", Over::Dialog);
  navigator->pop();
  // The question hands its answer over in the next turn of the event loop; the
  // screen's wait for it ends there, before the test does.
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
}

TEST_P(OtpScreenshots, NewCodeSent) {
  tick(181);
  card().resendButton()->click();
  ASSERT_TRUE(waitUntil([this] { return !card().resendRing()->isVisibleTo(screen); }));
  save("sent");
}

TEST_P(OtpScreenshots, Busy) {
  tick(181);
  backend().injectFault(QStringLiteral("/api/auth/generate-otp"), fake::Fault::delayed(std::chrono::milliseconds(300)));
  backend().injectFault(QStringLiteral("/api/auth/login/otp"), fake::Fault::delayed(std::chrono::milliseconds(300)));
  card().resendButton()->click();
  type(kCode);
  ASSERT_TRUE(waitUntil([this] { return loading(); }));
  save("busy");
  ASSERT_TRUE(waitUntil([this] { return !state().deviceRecords.empty(); }));
  ASSERT_TRUE(waitUntil([this] { return sentTo(QStringLiteral("/api/data/DeviceLoginLogout")).size() == 1; }));
}

INSTANTIATE_TEST_SUITE_P(Widths, OtpScreenshots,
                         ::testing::Values(Look{375, 760, false, 338}, Look{375, 760, true, 338},
                                           Look{600, 800, false, 540}, Look{600, 800, true, 540},
                                           Look{650, 800, false, 455}, Look{650, 800, true, 455},
                                           Look{1200, 800, false, 480}, Look{1200, 800, true, 480},
                                           Look{1600, 900, false, 640}, Look{1600, 900, true, 640}),
                         lookName);
