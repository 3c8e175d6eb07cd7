// The root: opened on two splash screens, and the theme and font scale of its
// ThemeManager applied to the whole application on every notification.
#include <gtest/gtest.h>
#include <QLabel>

#include "support/qt_printers.h"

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

// Builds the real root over preferences in a temporary folder and fake facilities, and reads the
// result from its navigator, its splash pages and RootAppearance. Each test writes what should be
// stored first, then makes the ThemeManager, then MyApp on top of it. RootAppearance and
// ServiceRegistry are shared by the whole process, so the teardown resets them for the next test.
// Time passes only through the manual clock.
class MyAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerFakeFacilities();
    store = openTestPreferences(folder);
  }
  void TearDown() override {
    root.reset();
    clock.advance(1s);  // the splash screens are gone and decide nothing
    // Light at scale 1.0 is the state every test starts from; a dark look left here would carry
    // over into the next one.
    RootAppearance::instance().apply(false, 1.0);
    ServiceRegistry::instance().clear();
    preferences = nullptr;
  }

  QTemporaryDir folder;
  PreferenceStore* store = nullptr;
  ManualClock clock;
  // Root is built on this manager, so it is declared first: members are destroyed in reverse
  // order, and the manager outlives root.
  std::unique_ptr<ThemeManager> themeManager;
  std::unique_ptr<MyApp> root;
};

}  // namespace

TEST_F(MyAppTest, OpensOnTheHomePageWithTheSplashRouteAboveIt) {
  themeManager = std::make_unique<ThemeManager>();
  root = std::make_unique<MyApp>(*themeManager);
  Navigator* navigator = root->navigator();
  // The names run from the bottom of the stack to the top.
  EXPECT_EQ(navigator->routeNames(), (QStringList{QStringLiteral("/"), QStringLiteral("/splash")}));
  EXPECT_NE(qobject_cast<SplashScreen*>(navigator->topPage()), nullptr);
}

// Start-up pays for one splash: the one beneath the initial route is built
// only if it is ever shown, and neither carries a style sheet of its own.
TEST_F(MyAppTest, OnlyTheShownSplashIsBuiltAndItsBlueComesFromThePalette) {
  themeManager = std::make_unique<ThemeManager>();
  root = std::make_unique<MyApp>(*themeManager);
  root->resize(400, 700);
  root->show();
  QCoreApplication::processEvents();
  const QList<SplashScreen*> splashes = root->findChildren<SplashScreen*>();
  ASSERT_EQ(splashes.size(), 2);
  Navigator* navigator = root->navigator();
  for (SplashScreen* splash : splashes) {
    const bool top = splash == navigator->topPage();
    // Both splash objects exist, but only the top one may have labels: for it isEmpty() must be
    // false, for the one beneath true.
    EXPECT_EQ(splash->findChildren<QLabel*>().isEmpty(), !top) << top;
    EXPECT_TRUE(splash->styleSheet().isEmpty());
  }
  auto* shown = qobject_cast<SplashScreen*>(navigator->topPage());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->palette().color(QPalette::Window), QColor(0x21, 0x96, 0xF3));
  // A child widget paints its palette's window colour only with this set, so the colour check
  // alone would not prove that the blue is seen.
  EXPECT_TRUE(shown->autoFillBackground());
}

TEST_F(MyAppTest, TheStoredLookIsAppliedAndEveryChangeAfterIt) {
  store->setString(QStringLiteral("app_theme"), QStringLiteral("dark"));
  store->setDouble(QStringLiteral("font_scale"), 1.5);
  themeManager = std::make_unique<ThemeManager>();
  root = std::make_unique<MyApp>(*themeManager);
  // Lets the events queued during start-up run before the look is read.
  QCoreApplication::processEvents();
  EXPECT_TRUE(RootAppearance::instance().isDark());
  EXPECT_EQ(RootAppearance::instance().textScale(), 1.5);

  // Taken before the first change, to be compared after the last.
  const QStringList routes = root->navigator()->routeNames();
  awaitTask(themeManager->toggleTheme());
  EXPECT_FALSE(RootAppearance::instance().isDark());
  awaitTask(themeManager->decreaseFontScale());
  // One step down from the stored 1.5. The comparison is exact, so the manager's result must be
  // the very double that 1.4 is written as.
  EXPECT_EQ(RootAppearance::instance().textScale(), 1.4);
  awaitTask(themeManager->resetToDefaults());
  EXPECT_EQ(RootAppearance::instance().textScale(), 1.0);
  EXPECT_EQ(root->navigator()->routeNames(), routes) << "the pages stay as they were";
}
