// The root: opened on two splash screens, and the theme and font scale of its
// ThemeManager applied to the whole application on every notification.
#include <gtest/gtest.h>

#include "core/records/qt_printers.h"

#include <QApplication>
#include <QTemporaryDir>

#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "main/my_app.h"
#include "navigation/navigator.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "splash/splash_screen.h"
#include "support/await.h"
#include "support/fakes/fake_facilities.h"
#include "support/manual_clock.h"
#include "support/test_preferences.h"

using namespace std::chrono_literals;

namespace {

class MyAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerFakeFacilities();
    store = openTestPreferences(folder);
  }
  void TearDown() override {
    root.reset();
    clock.advance(1s);  // the splash screens are gone and decide nothing
    RootAppearance::instance().apply(false, 1.0);
    ServiceRegistry::instance().clear();
    preferences = nullptr;
  }

  QTemporaryDir folder;
  PreferenceStore* store = nullptr;
  ManualClock clock;
  std::unique_ptr<ThemeManager> themeManager;
  std::unique_ptr<MyApp> root;
};

}  // namespace

TEST_F(MyAppTest, OpensOnTheHomePageWithTheSplashRouteAboveIt) {
  themeManager = std::make_unique<ThemeManager>();
  root = std::make_unique<MyApp>(*themeManager);
  Navigator* navigator = root->navigator();
  EXPECT_EQ(navigator->routeNames(), (QStringList{QStringLiteral("/"), QStringLiteral("/splash")}));
  EXPECT_NE(qobject_cast<SplashScreen*>(navigator->topPage()), nullptr);
}

TEST_F(MyAppTest, TheStoredLookIsAppliedAndEveryChangeAfterIt) {
  store->setString(QStringLiteral("app_theme"), QStringLiteral("dark"));
  store->setDouble(QStringLiteral("font_scale"), 1.5);
  themeManager = std::make_unique<ThemeManager>();
  root = std::make_unique<MyApp>(*themeManager);
  QCoreApplication::processEvents();
  EXPECT_TRUE(RootAppearance::instance().isDark());
  EXPECT_EQ(RootAppearance::instance().textScale(), 1.5);

  const QStringList routes = root->navigator()->routeNames();
  awaitTask(themeManager->toggleTheme());
  EXPECT_FALSE(RootAppearance::instance().isDark());
  awaitTask(themeManager->decreaseFontScale());
  EXPECT_EQ(RootAppearance::instance().textScale(), 1.4);
  awaitTask(themeManager->resetToDefaults());
  EXPECT_EQ(RootAppearance::instance().textScale(), 1.0);
  EXPECT_EQ(root->navigator()->routeNames(), routes) << "the pages stay as they were";
}
