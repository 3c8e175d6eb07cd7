// The user's theme and font scale: what is read from the store, the step
// rules, what is written, and that both survive a restart.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

#include "look/theme_manager.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "support/await.h"
#include "support/fakes/fake_facilities.h"
#include "support/test_preferences.h"

namespace {

class ThemeManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fakes are registered before the store is opened, and the store's file lies in a
    // temporary folder of this test's own.
    registerFakeFacilities();
    store = openTestPreferences(folder);
  }
  void TearDown() override {
    // Both outlive the fixture, so they are cleared here; otherwise the next test would start with
    // this one's preferences and services.
    preferences = nullptr;
    ServiceRegistry::instance().clear();
  }

  // A manager that has read the stored values, as the root's one does at start
  // (with the store open, reading needs no more than the steps already queued).
  std::unique_ptr<ThemeManager> loadedManager() {
    auto manager = std::make_unique<ThemeManager>();
    // Reading the store finishes in queued steps. Without this turn of the event loop the manager
    // could still hold its defaults when a test looks at it.
    QCoreApplication::processEvents();
    return manager;
  }
  // What a restart sees: the store read again from its file, and a new manager.
  std::unique_ptr<ThemeManager> afterRestart() {
    // The tests go on using the store pointer after this call, so reopening must leave it valid.
    awaitTask(PreferenceStore::reopenForTesting());
    return loadedManager();
  }

  QTemporaryDir folder;
  PreferenceStore* store = nullptr;
};

}  // namespace

TEST_F(ThemeManagerTest, NothingStoredIsLightAtOne) {
  const auto manager = loadedManager();
  EXPECT_EQ(manager->themeMode(), ThemeManager::ThemeMode::light);
  EXPECT_EQ(manager->fontScale(), 1.0);
}

// The theme's name is matched exactly: "Dark" and "night" both read as light. A scale is held to
// 0.8 to 1.8 on reading, so 2.0 becomes 1.8 and -3 becomes 0.8.
TEST_F(ThemeManagerTest, ReadsTheStoredValuesAsTheyStand) {
  struct Case {
    // An empty optional means that the key is absent from the store, not that it holds an empty
    // value.
    std::optional<QString> theme;
    std::optional<double> scale;
    ThemeManager::ThemeMode mode;
    double fontScale;
  };
  using Mode = ThemeManager::ThemeMode;
  const Case cases[] = {
      {QStringLiteral("dark"), 1.5, Mode::dark, 1.5},
      {QStringLiteral("Dark"), std::nullopt, Mode::light, 1.0},
      {QStringLiteral("light"), 0.8, Mode::light, 0.8},
      // Outside the range: held to it.
      {QStringLiteral("night"), 2.0, Mode::light, 1.8},
      {std::nullopt, 50, Mode::light, 1.8},
      {std::nullopt, 1e308, Mode::light, 1.8},
      {std::nullopt, 0.01, Mode::light, 0.8},
      {std::nullopt, -3, Mode::light, 0.8},
  };
  for (const Case& c : cases) {
    // The store is shared by the rows, so both keys go first; a row with no theme would otherwise
    // read the one before it.
    store->remove(QStringLiteral("app_theme"));
    store->remove(QStringLiteral("font_scale"));
    if (c.theme) store->setString(QStringLiteral("app_theme"), *c.theme);
    if (c.scale) store->setDouble(QStringLiteral("font_scale"), *c.scale);
    const auto manager = loadedManager();
    EXPECT_EQ(manager->themeMode(), c.mode) << c.theme.value_or(QStringLiteral("none")).toStdString();
    EXPECT_EQ(manager->fontScale(), c.fontScale);
  }
}

TEST_F(ThemeManagerTest, StepsWalkThroughEveryTenthAndStopAtTheEnds) {
  const auto manager = loadedManager();
  QSignalSpy notified(manager.get(), &ThemeManager::changed);
  // Compared exactly, so a step cannot just add 0.1: in doubles 1.1 + 0.1 gives
  // 1.2000000000000002, which is not equal to 1.2.
  const double upward[] = {1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8};
  for (double expected : upward) {
    awaitTask(manager->increaseFontScale());
    EXPECT_EQ(manager->fontScale(), expected);
    EXPECT_EQ(store->getDouble(QStringLiteral("font_scale")), expected);
  }
  EXPECT_EQ(notified.count(), 8);
  awaitTask(manager->increaseFontScale());
  EXPECT_EQ(manager->fontScale(), 1.8);
  EXPECT_EQ(notified.count(), 8) << "a refused step notifies nobody";

  awaitTask(manager->setFontScale(1.0));
  awaitTask(manager->decreaseFontScale());
  EXPECT_EQ(manager->fontScale(), 0.9);
  awaitTask(manager->decreaseFontScale());
  EXPECT_EQ(manager->fontScale(), 0.8);
  // Counted after the steps down, so that only the refused step that follows could change it.
  const int before = static_cast<int>(notified.count());
  // With the key gone, any write by the refused step would bring it back. The manager keeps its
  // own 0.8, as removing the key here does not pass through it.
  store->remove(QStringLiteral("font_scale"));
  awaitTask(manager->decreaseFontScale());
  EXPECT_EQ(manager->fontScale(), 0.8);
  EXPECT_EQ(notified.count(), before);
  EXPECT_FALSE(store->containsKey(QStringLiteral("font_scale"))) << "a refused step writes nothing";
}

// A step that would overshoot leaves the scale where it was: 1.75 + 0.1 = 1.85 is above 1.8, so
// 1.75 stays and is not raised to 1.8. In the same way 0.85 - 0.1 = 0.75 leaves 0.85.
TEST_F(ThemeManagerTest, AStepThatWouldLeaveTheRangeIsRefusedNotClamped) {
  struct Case {
    double stored;
    bool increase;
    double after;
  };
  const Case cases[] = {
      {1.75, true, 1.75},  // 1.85 would leave the range
      {2.0, true, 1.8},    // read as 1.8, and 1.9 would leave the range
      {2.0, false, 1.7},   // read as 1.8, one step down
      {0.85, false, 0.85},
  };
  for (const Case& c : cases) {
    store->setDouble(QStringLiteral("font_scale"), c.stored);
    const auto manager = loadedManager();
    awaitTask(c.increase ? manager->increaseFontScale() : manager->decreaseFontScale());
    EXPECT_EQ(manager->fontScale(), c.after) << c.stored << (c.increase ? " up" : " down");
  }
}

// Setting a scale outright is more lenient than stepping: 2.5 is stored as 1.8 and 0.5 as 0.8, so
// the store never receives the raw value here.
TEST_F(ThemeManagerTest, SetFontScaleClampsWhatItStores) {
  const auto manager = loadedManager();
  awaitTask(manager->setFontScale(2.5));
  EXPECT_EQ(store->getDouble(QStringLiteral("font_scale")), 1.8);
  awaitTask(manager->setFontScale(0.5));
  EXPECT_EQ(manager->fontScale(), 0.8);
  EXPECT_EQ(store->getDouble(QStringLiteral("font_scale")), 0.8);
}

// Going back to light writes "light" and does not merely remove the key.
TEST_F(ThemeManagerTest, ToggleStoresEachModeAndNotifiesEachTime) {
  const auto manager = loadedManager();
  QSignalSpy notified(manager.get(), &ThemeManager::changed);
  awaitTask(manager->toggleTheme());
  EXPECT_TRUE(manager->isDark());
  EXPECT_EQ(store->getString(QStringLiteral("app_theme")), QStringLiteral("dark"));
  awaitTask(manager->toggleTheme());
  EXPECT_FALSE(manager->isDark());
  EXPECT_EQ(store->getString(QStringLiteral("app_theme")), QStringLiteral("light"));
  EXPECT_EQ(notified.count(), 2);
}

TEST_F(ThemeManagerTest, ThemeAndScaleSurviveARestartAndResetForgetsBoth) {
  {
    // The scope ends this manager before the restart, so the next one can know the values only
    // from the store's file.
    const auto manager = loadedManager();
    awaitTask(manager->toggleTheme());
    awaitTask(manager->setFontScale(1.3));
  }
  {
    const auto restarted = afterRestart();
    EXPECT_TRUE(restarted->isDark());
    EXPECT_EQ(restarted->fontScale(), 1.3);
    QSignalSpy notified(restarted.get(), &ThemeManager::changed);
    awaitTask(restarted->resetToDefaults());
    // Theme and scale are both reset, yet listeners hear of it once.
    EXPECT_EQ(notified.count(), 1);
    EXPECT_FALSE(restarted->isDark());
    EXPECT_EQ(restarted->fontScale(), 1.0);
    EXPECT_FALSE(store->containsKey(QStringLiteral("app_theme")));
    EXPECT_FALSE(store->containsKey(QStringLiteral("font_scale")));
  }
  // A second restart shows that the keys are gone from the file too, not only from the store in
  // memory.
  const auto again = afterRestart();
  EXPECT_FALSE(again->isDark());
  EXPECT_EQ(again->fontScale(), 1.0);
}
