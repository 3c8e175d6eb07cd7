// Pictures of the shell's screens in both themes at the widths where the
// shared text sizes change, for a person to look at.
#include <gtest/gtest.h>

#include <tuple>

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

class ShellScreenshots : public ::testing::TestWithParam<std::tuple<bool, int>> {
 protected:
  void SetUp() override {
    RootAppearance::instance().apply(dark(), 1.0);
    window.resize(std::get<1>(GetParam()), 720);
    window.show();
  }
  void TearDown() override {
    clock.advance(5s);
    RootAppearance::instance().apply(false, 1.0);
  }
  bool dark() const { return std::get<0>(GetParam()); }
  QString name(const char* what) const {
    return QString::fromLatin1(what) + (dark() ? QStringLiteral("_dark_") : QStringLiteral("_light_")) +
           QString::number(std::get<1>(GetParam()));
  }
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
  void snap(const char* what) { EXPECT_FALSE(saveScreenshot(&window, name(what)).isEmpty()); }

  ManualClock clock;
  QWidget window;
};

}  // namespace

TEST_P(ShellScreenshots, Splash) {
  fill(new SplashScreen);
  snap("splash");
}

TEST_P(ShellScreenshots, StartupFailure) {
  fill(new StartupFailureScreen(
      QStringLiteral("PlatformException(channel-error, Unable to establish connection on channel)"), {}));
  snap("startup_failure");
}

TEST_P(ShellScreenshots, OfflineDialogAndConnectionRestored) {
  Navigator* navigator = navigatorWithRoutes();
  navigator->pushNamed(QStringLiteral("/home"));
  navigator->openDialog(new NoConnectionDialog, {.barrierDismissible = false, .name = {}});
  snap("offline_dialog");
  navigator->pop();
  showConnectionRestored(navigator);
  snap("connection_restored");
}

TEST_P(ShellScreenshots, UnknownRoute) {
  Navigator* navigator = navigatorWithRoutes();
  navigator->pushNamed(QStringLiteral("/setting"));
  navigator->pushNamed(QStringLiteral("/nowhere"));
  snap("unknown_route");
}

INSTANTIATE_TEST_SUITE_P(ThemesAndWidths, ShellScreenshots,
                         ::testing::Combine(::testing::Bool(), ::testing::Values(599, 600, 1024, 1280)),
                         [](const ::testing::TestParamInfo<std::tuple<bool, int>>& info) {
                           return std::string(std::get<0>(info.param) ? "Dark" : "Light") +
                                  std::to_string(std::get<1>(info.param));
                         });
