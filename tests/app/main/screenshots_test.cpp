// Pictures of the shell's screens in both themes at the widths where the
// shared text sizes change, for a person to look at, each checked to show the
// screen's own colours with its parts where they belong.
#include <gtest/gtest.h>

#include <tuple>

#include "look/app_theme.h"
#include "look/root_appearance.h"
#include "main/route_table.h"
#include "navigation/navigator.h"
#include "shell/no_connection_dialog.h"
#include "shell/startup_failure_screen.h"
#include "splash/splash_screen.h"
#include "support/manual_clock.h"
#include "support/screenshot.h"

using namespace std::chrono_literals;

namespace {

// The parameter is (dark, width). Members are destroyed in reverse order after TearDown, so the
// window and the content parented to it go before the manual clock.
class ShellScreenshots : public ::testing::TestWithParam<std::tuple<bool, int>> {
 protected:
  void SetUp() override {
    RootAppearance::instance().apply(dark(), 1.0);
    window.resize(std::get<1>(GetParam()), 720);
    window.show();
  }
  void TearDown() override {
    // Time is moved on here while the window and its content still exist. The theme is reset
    // afterwards because RootAppearance is shared by the whole process and would carry over into
    // the next test.
    clock.advance(5s);
    RootAppearance::instance().apply(false, 1.0);
  }
  bool dark() const { return std::get<0>(GetParam()); }
  QString name(const char* what) const {
    // For example, "splash" with (true, 599) becomes "splash_dark_599", so no two runs of a test
    // share a picture name.
    return QString::fromLatin1(what) + (dark() ? QStringLiteral("_dark_") : QStringLiteral("_light_")) +
           QString::number(std::get<1>(GetParam()));
  }
  // The window takes ownership of the content. QWidget::setParent hides a widget, so the show()
  // has to come last. The geometry is set once and does not follow a later resize.
  void fill(QWidget* content) {
    content->setParent(&window);
    content->setGeometry(window.rect());
    content->show();
  }
  Navigator* navigatorWithRoutes() {
    auto* navigator = new Navigator;
    addRoutes(*navigator);
    fill(navigator);
    return navigator;
  }
  // A missing picture fails the test without stopping it: the caller gets a default Screenshot and
  // goes on to its colour checks.
  Screenshot snap(const char* what) {
    std::optional<Screenshot> shot = saveScreenshot(&window, name(what));
    EXPECT_TRUE(isAPicture(shot)) << what;
    return shot.value_or(Screenshot{});
  }
  QRect onWindow(const QWidget* widget) const { return QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()); }
  // At a height of 720 this is (2, 717), two pixels in from the left and bottom edges, mirroring
  // the {2, 2} used for the top corner.
  QPoint bottomLeft() const { return {2, window.height() - 3}; }

  ManualClock clock;
  QWidget window;
};

}  // namespace

TEST_P(ShellScreenshots, Splash) {
  fill(new SplashScreen);
  const Screenshot shot = snap("splash");
  EXPECT_EQ(shot.colourAt({2, 2}), QColor(0x21, 0x96, 0xF3)) << "the brand blue in either theme";
  EXPECT_EQ(shot.colourAt(bottomLeft()), QColor(0x21, 0x96, 0xF3));
}

TEST_P(ShellScreenshots, StartupFailure) {
  fill(new StartupFailureScreen(
      QStringLiteral("PlatformException(channel-error, Unable to establish connection on channel)"), {}));
  const Screenshot shot = snap("startup_failure");
  EXPECT_EQ(shot.colourAt({2, 2}), QColor(Qt::white)) << "white in either theme";
  EXPECT_EQ(shot.colourAt(bottomLeft()), QColor(Qt::white));
}

TEST_P(ShellScreenshots, OfflineDialogAndConnectionRestored) {
  Navigator* navigator = navigatorWithRoutes();
  navigator->pushNamed(QStringLiteral("/home"));
  auto* dialog = new NoConnectionDialog;
  navigator->openDialog(dialog, {.barrierDismissible = false, .name = {}});
  const Screenshot offline = snap("offline_dialog");
  EXPECT_TRUE(dialog->isVisible());
  // Integer halves may differ by a pixel, hence the tolerance of 1; at width 599 the expected
  // middle is 299.
  EXPECT_NEAR(onWindow(dialog).center().x(), window.width() / 2, 1) << "the card stands in the middle";
  EXPECT_TRUE(window.rect().contains(onWindow(dialog)));
  // The dialog has to go before the second picture, or its barrier would dim that one too and the
  // corner comparison below would find no difference.
  navigator->pop();
  showConnectionRestored(navigator);
  auto* restored = window.findChild<QWidget*>(QStringLiteral("connectionRestored"));
  ASSERT_NE(restored, nullptr);
  const Screenshot online = snap("connection_restored");
  EXPECT_NE(offline.colourAt({2, 2}), online.colourAt({2, 2})) << "the barrier dims the page under the card";
  const QRect notice = onWindow(restored);
  EXPECT_GT(notice.top(), window.height() / 2) << "the notice stands at the foot";
  // Four pixels left of the notice at its mid height, so the sample is the colour beside it, not
  // its own.
  EXPECT_EQ(online.colourAt({notice.left() - 4, notice.center().y()}), QColor(0x34, 0xB7, 0xF1));
}

TEST_P(ShellScreenshots, UnknownRoute) {
  Navigator* navigator = navigatorWithRoutes();
  navigator->pushNamed(QStringLiteral("/setting"));
  navigator->pushNamed(QStringLiteral("/nowhere"));
  const Screenshot shot = snap("unknown_route");
  EXPECT_EQ(shot.colourAt({2, 2}), AppTheme::current().appBarBackground);
  EXPECT_EQ(shot.colourAt(bottomLeft()), AppTheme::backgroundColor(dark()));
}

// Two themes times four widths give eight runs of each test, named like "Light600". 599 and 600
// stand on either side of one width limit.
INSTANTIATE_TEST_SUITE_P(ThemesAndWidths, ShellScreenshots,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(599, 600, 1024, 1280)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           return std::string(std::get<0>(info.param) ? "Dark" : "Light") +
                                  std::to_string(std::get<1>(info.param));
                         });
