// The appearance chosen on its screen survives a restart: this program sets
// the dark theme and a font scale, ends its application, and runs itself again
// as the next start over the same preference file, which must start dark at
// that scale.
#include <gtest/gtest.h>

#include <QProcess>
#include <QPushButton>

#include "journey_fixture.h"
#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "settings/icon_row.h"
#include "settings/theme_settings_screen.h"
#include "support/child_environment.h"

namespace {

// Set for the second process only: the first one's preference file.
const QString kAppearanceFileVariable = QStringLiteral("TAVELO_APPEARANCE_RESTART_PREFERENCES");

using AppearanceRestart = SignInJourney;

TEST_F(AppearanceRestart, TheThemeAndFontScaleAreAppliedAfterARestart) {
  if (qEnvironmentVariableIsSet(qPrintable(kAppearanceFileVariable))) {
    PreferenceStore::useFileForTesting(qEnvironmentVariable(qPrintable(kAppearanceFileVariable)));
    store = awaitTask(PreferenceStore::reopenForTesting());
    ASSERT_TRUE(startOn(QStringLiteral("/login")));
    ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().isDark(); }));
    EXPECT_DOUBLE_EQ(ThemeManager::instance().fontScale(), 1.2);
    EXPECT_TRUE(waitUntil([] { return RootAppearance::instance().isDark(); }));
    EXPECT_DOUBLE_EQ(RootAppearance::instance().textScale(), 1.2);
    return;
  }

  ASSERT_TRUE(startOn(QStringLiteral("/login")));
  appNavigator()->pushNamed(QStringLiteral("/theme_settings"));
  auto* screen = shown<ThemeSettingsScreen>();
  ASSERT_NE(screen, nullptr);
  sign_in_steps::tap(screen->themeRow());
  sign_in_steps::tap(screen->increaseButton());
  sign_in_steps::tap(screen->increaseButton());
  ASSERT_TRUE(waitUntil([] { return ThemeManager::instance().fontScale() == 1.2; }));
  EXPECT_TRUE(RootAppearance::instance().isDark());
  endTheProcess();

  QProcess next;
  QProcessEnvironment environment = childTestEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(kAppearanceFileVariable, preferenceFile());
  next.setProcessEnvironment(environment);
  next.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=AppearanceRestart.TheThemeAndFontScaleAreAppliedAfterARestart")});
  ASSERT_TRUE(waitUntil([&] { return next.state() == QProcess::NotRunning; }, std::chrono::seconds(120)));
  const QString output = QString::fromUtf8(next.readAllStandardOutput());
  EXPECT_EQ(next.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();

  // This process's manager goes back to the defaults for the tests after it.
  awaitTask(ThemeManager::instance().resetToDefaults());
}

}  // namespace
