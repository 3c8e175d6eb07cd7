// The login screen's layout classes by window width, and pictures of both
// sign-in screens at the widths that matter, in both themes, for a person to
// look at, each checked to show the theme's page with the card where the
// layout puts it.
#include <QCoreApplication>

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
#include "widgets/busy_button.h"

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
