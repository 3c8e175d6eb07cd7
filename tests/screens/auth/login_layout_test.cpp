// The login screen's layout classes by window width, and pictures of both
// sign-in screens at the widths that matter, in both themes, for a person to
// look at, each checked to show the theme's page with the card where the
// layout puts it.
#include <QCoreApplication>
#include <QLineEdit>

#include "auth/auth_card.h"
#include "auth/auth_title.h"
#include "auth/country_code_selector.h"
#include "auth/login_phone_field.h"
#include "auth/login_screen.h"
#include "auth/signup_field.h"
#include "auth/signup_screen.h"
#include "login_fixture.h"
#include "look/app_theme.h"
#include "navigation/page_transition.h"
#include "support/screenshot.h"
#include "support/whole_hint.h"
#include "widgets/busy_button.h"
#include "widgets/wrapping_hint.h"

namespace {

class LoginLayoutTest : public SignInScreenTest {};

TEST_F(LoginLayoutTest, TitleCardAndWidthsFollowTheWindowWidth) {
  const struct {
    int width;
    const char* title;
    const char* subtitle;
    bool card;
    double cardWidth;
    double phoneBoxWidth;
    double buttonWidth;
  } cases[] = {
      {375, "L O G I N", "", false, 0.9, 0.85, 0.7},
      {599, "L O G I N", "", false, 0.9, 0.85, 0.7},
      {600, "Welcome Back", "Login to your account", true, 0.7, 0.3, 0.2},
      {1199, "Welcome Back", "Login to your account", true, 0.7, 0.3, 0.2},
      {1200, "Welcome Back", "Login to your account", true, 0.4, 0.3, 0.2},
      {1600, "Welcome Back", "Login to your account", true, 0.4, 0.3, 0.2},
  };
  auto* screen = open(new LoginScreen, QStringLiteral("/login"));
  for (const auto& row : cases) {
    navigator->resize(row.width, 800);
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->title()->title(), row.title) << row.width;
    EXPECT_EQ(screen->title()->subtitle(), row.subtitle) << row.width;
    EXPECT_EQ(screen->card()->hasBackground(), row.card) << row.width;
    const int face = screen->card()->width() - 2 * screen->card()->shadowMargin();
    EXPECT_EQ(face, qRound(row.cardWidth * row.width)) << row.width;
    EXPECT_EQ(screen->phoneField()->edit()->parentWidget()->width(), qRound(row.phoneBoxWidth * row.width))
        << row.width;
    EXPECT_EQ(screen->generateButton()->width(), qRound(row.buttonWidth * row.width)) << row.width;
    EXPECT_EQ(screen->generateButton()->height(), 55) << row.width;
  }
}

TEST_F(LoginLayoutTest, ThePhoneHintShowsWholeInANarrowWindowAtEveryFontScale) {
  auto* screen = open(new LoginScreen, QStringLiteral("/login"));
  QLineEdit* field = screen->phoneField()->edit();
  for (const bool dark : {false, true})
    for (const int width : {375, 599})
      for (const double scale : {1.0, 1.5, 1.8}) {
        SCOPED_TRACE(testing::Message() << width << " at " << scale << (dark ? " dark" : " light"));
        RootAppearance::instance().apply(dark, scale);
        navigator->resize(width, 812);
        // The field grown by its hint asks its box, and that the page, to lay out again.
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
        EXPECT_TRUE(showsWholeHint(field));
        // The box keeps the width the layout gives it, and all of it shows.
        const QWidget* box = field->parentWidget();
        EXPECT_EQ(box->width(), qRound(0.85 * width));
        EXPECT_TRUE(box->rect().contains(field->geometry()));
        EXPECT_TRUE(isAPicture(saveScreenshot(
            navigator, QStringLiteral("login_hint_%1_%2_%3").arg(width).arg(scale).arg(dark ? "dark" : "light"))));
      }
  RootAppearance::instance().apply(false, 1.0);
}

TEST_F(LoginLayoutTest, TheWrappedPhoneHintGivesWayToTheTypedNumberAndComesBackWhenItIsDeleted) {
  auto* screen = open(new LoginScreen, QStringLiteral("/login"));
  RootAppearance::instance().apply(false, 1.5);
  navigator->resize(375, 812);
  for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
  QLineEdit* field = screen->phoneField()->edit();
  const auto* hint = field->findChild<const WrappingHint*>();
  ASSERT_NE(hint, nullptr);
  ASSERT_TRUE(hint->wraps());
  const int height = field->parentWidget()->height();
  EXPECT_GT(height, 56) << "the box grows with the wrapped hint";
  type(field, QStringLiteral("9876543210"));
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(field->parentWidget()->height(), height) << "the page does not move under the typing";
  field->clear();
  QCoreApplication::processEvents();
  EXPECT_TRUE(showsWholeHint(field));
  RootAppearance::instance().apply(false, 1.0);
}

struct Look {
  int width;
  int height;
  bool dark;
  // The cards' faces as shares of the window's width.
  double loginCard;
  double signupCard;
};

void PrintTo(const Look& look, std::ostream* out) {
  *out << look.width << " x " << look.height << (look.dark ? " dark" : " light");
}

std::string lookName(const testing::TestParamInfo<Look>& info) {
  return std::to_string(info.param.width) + (info.param.dark ? "_dark" : "_light");
}

class SignInScreenshots : public SignInScreenTest, public testing::WithParamInterface<Look> {
 protected:
  void SetUp() override {
    SignInScreenTest::SetUp();
    useTheme(GetParam().dark);
    navigator->resize(GetParam().width, GetParam().height);
  }
  QString name(const char* screen) const {
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(screen))
        .arg(GetParam().width)
        .arg(GetParam().dark ? "dark" : "light");
  }
  enum class Over { Page, Dialog };
  // Takes the picture; it must show something, and the page's own colour at
  // its corner unless a dialog's barrier dims it.
  void take(const char* screenName, Over over = Over::Page) {
    if (PageTransition* moving = navigator->transition()) moving->finish();
    sign_in_steps::restPointer(navigator);
    QCoreApplication::processEvents();
    const std::optional<Screenshot> shot = saveScreenshot(navigator, name(screenName));
    ASSERT_TRUE(isAPicture(shot)) << screenName;
    const QColor page = AppTheme::backgroundColor(GetParam().dark);
    if (over == Over::Page)
      EXPECT_EQ(shot->colourAt({2, 2}), page) << screenName;
    else
      EXPECT_NE(shot->colourAt({2, 2}), page) << screenName;
  }
  // The card's face takes `share` of the window's width, in the middle (within
  // `slack` pixels) and wholly inside the window.
  void expectCard(const AuthCard* card, double share, int slack = 1) const {
    // Where the card stands once laid out, not where the page's entrance has it for now.
    if (PageTransition* moving = navigator->transition()) moving->finish();
    QCoreApplication::processEvents();
    const int margin = card->shadowMargin();
    const QRect face(card->mapTo(navigator, QPoint(margin, margin)), card->size() - QSize(2 * margin, 2 * margin));
    EXPECT_NEAR(face.width(), share * GetParam().width, 1);
    EXPECT_NEAR(face.center().x(), GetParam().width / 2, slack);
    EXPECT_GE(face.left(), 0);
    EXPECT_LE(face.right(), GetParam().width - 1);
  }
};

TEST_P(SignInScreenshots, Login) {
  auto* screen = open(new LoginScreen, QStringLiteral("/login"));
  type(screen->phoneField()->edit(), QStringLiteral("98765"));
  expectCard(screen->card(), GetParam().loginCard);
  take("login");
  tap(screen->generateButton());
  take("login_invalid");
  type(screen->phoneField()->edit(), QStringLiteral("43210"));
  backend().injectFault(QStringLiteral("/api/auth/checkregitermobile"), fake::Fault::delayed(std::chrono::seconds(1)));
  tap(screen->generateButton());
  take("login_loading");
  ASSERT_TRUE(waitUntil([&] { return !navigator->isShown(screen); }));
}

TEST_P(SignInScreenshots, CountryPicker) {
  auto* screen = open(new LoginScreen, QStringLiteral("/login"));
  tap(screen->phoneField()->selector());
  take("login_country_picker", Over::Dialog);
}

TEST_P(SignInScreenshots, Signup) {
  auto* screen = open(new SingupScreen(QStringLiteral("9876543210")), QStringLiteral("/signup"));
  // The narrow sign-up page lays its body out a few pixels wider than the
  // window, which moves the card a little to the right.
  expectCard(screen->card(), GetParam().signupCard, 3);
  take("signup");
  tap(screen->signUpButton());
  take("signup_errors");
}

TEST_P(SignInScreenshots, DatePicker) {
  auto* screen = open(new SingupScreen, QStringLiteral("/signup"));
  tap(screen->birthDateField()->edit());
  take("signup_date_picker", Over::Dialog);
}

INSTANTIATE_TEST_SUITE_P(Widths, SignInScreenshots,
                         testing::Values(Look{375, 812, false, 0.9, 0.9}, Look{375, 812, true, 0.9, 0.9},
                                         Look{600, 960, false, 0.7, 0.6}, Look{600, 960, true, 0.7, 0.6},
                                         Look{650, 960, false, 0.7, 0.6}, Look{650, 960, true, 0.7, 0.6},
                                         Look{1200, 900, false, 0.4, 0.4}, Look{1200, 900, true, 0.4, 0.4},
                                         Look{1600, 1000, false, 0.4, 0.4}, Look{1600, 1000, true, 0.4, 0.4}),
                         lookName);

}  // namespace
