// The appearance screen: theme, font scale and the reset, each stored by the
// theme manager at once.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QPushButton>
#include <QSlider>

#include "look/app_text_styles.h"

#include "settings/icon_row.h"
#include "settings/theme_settings_screen.h"
#include "settings/toggle_switch.h"
#include "settings_fixture.h"
#include "support/tab_focus.h"
#include "widgets/snack_bar.h"

namespace {

// Checks that the appearance screen, the theme manager and the store agree after every kind of
// change: tap, key, accessibility action, slider and reset. Tests act on the screen's controls,
// wait for the manager to change, then compare the labels and the stored values with it. The
// manager is one shared instance that works asynchronously, so a change is either awaited by
// condition or given a short fixed time. A screen keeps the font scale it opened with for its own
// sizes, so a test that needs another scale sets it before opening.
class ThemeSettingsTest : public SettingsTest {
 protected:
  ThemeSettingsScreen* openAppearance() { return open(new ThemeSettingsScreen, QStringLiteral("/theme_settings")); }
  static ThemeManager& themes() { return ThemeManager::instance(); }
  // Lets the manager's started operations end.
  static void settle() { QTest::qWait(20); }
  // Empty means nothing is stored, which the reset test must tell apart from a stored default.
  std::optional<double> storedScale() { return store->getDouble(QStringLiteral("font_scale")); }
  std::optional<QString> storedTheme() { return store->getString(QStringLiteral("app_theme")); }
};

}  // namespace

TEST_F(ThemeSettingsTest, TheRowAndTheSwitchBothToggleTheTheme) {
  ThemeSettingsScreen* screen = openAppearance();
  EXPECT_EQ(screen->themeRow()->titleLabel()->text(), "Light Mode");
  EXPECT_EQ(screen->themeRow()->subtitleLabel()->text(), "Switch to dark theme");
  EXPECT_FALSE(screen->themeSwitch()->isChecked());
  tap(screen->themeRow());
  // Only the manager is waited for. The store, the labels and the switch are read straight after,
  // so they must already be up to date when isDark() changes.
  ASSERT_TRUE(waitUntil([] { return themes().isDark(); }));
  EXPECT_EQ(storedTheme(), "dark");
  EXPECT_EQ(screen->themeRow()->titleLabel()->text(), "Dark Mode");
  EXPECT_EQ(screen->themeRow()->subtitleLabel()->text(), "Switch to light theme");
  EXPECT_TRUE(screen->themeSwitch()->isChecked());
  tap(screen->themeSwitch());
  ASSERT_TRUE(waitUntil([] { return !themes().isDark(); }));
  EXPECT_EQ(storedTheme(), "light");
  EXPECT_FALSE(screen->themeSwitch()->isChecked());
}

TEST_F(ThemeSettingsTest, TheSwitchesAccessibleToggleAndItsSpaceKeyChangeTheTheme) {
  ThemeSettingsScreen* screen = openAppearance();
  // Qt's accessibility cache owns the interface, so the test does not delete it.
  QAccessibleInterface* dark = QAccessible::queryAccessibleInterface(screen->themeSwitch());
  ASSERT_NE(dark, nullptr);
  ASSERT_NE(dark->actionInterface(), nullptr);
  EXPECT_EQ(dark->text(QAccessible::Name), QStringLiteral("Dark Mode"));
  ASSERT_TRUE(dark->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
  dark->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  ASSERT_TRUE(waitUntil([] { return themes().isDark(); }));
  EXPECT_EQ(storedTheme(), "dark");
  EXPECT_TRUE(screen->themeSwitch()->isChecked());
  EXPECT_EQ(screen->themeRow()->titleLabel()->text(), "Dark Mode");
  // The new theme is shown by setting the switch. Were that taken for a toggle by the user, the
  // theme would turn back a moment later, so the test gives it time to happen.
  settle();
  EXPECT_TRUE(themes().isDark()) << "showing the new theme flips nothing back";

  screen->themeSwitch()->setFocus();
  QTest::keyClick(screen->themeSwitch(), Qt::Key_Space);
  ASSERT_TRUE(waitUntil([] { return !themes().isDark(); }));
  EXPECT_FALSE(screen->themeSwitch()->isChecked());
  settle();
  EXPECT_FALSE(themes().isDark());
}

TEST_F(ThemeSettingsTest, TabReachesTheRowsAndTheSwitchWhichWearTheFocusMark) {
  ThemeSettingsScreen* screen = openAppearance();
  for (QWidget* control :
       std::initializer_list<QWidget*>{screen->themeRow(), screen->themeSwitch(), screen->fontRow()}) {
    SCOPED_TRACE(control->accessibleName().toStdString() + control->metaObject()->className());
    // Pictured before Tab reaches the control, so the two images differ by the focus mark.
    const QImage plain = control->grab().toImage();
    ASSERT_TRUE(tabTo(screen, control));
    EXPECT_NE(control->grab().toImage(), plain);
  }
  ASSERT_TRUE(tabTo(screen, screen->themeRow()));
  QTest::keyClick(screen->themeRow(), Qt::Key_Space);
  ASSERT_TRUE(waitUntil([] { return themes().isDark(); }));
}

TEST_F(ThemeSettingsTest, TheFontScaleStepsStopsAtItsEndsAndReturnsToOneHundred) {
  ThemeSettingsScreen* screen = openAppearance();
  EXPECT_EQ(screen->fontRow()->subtitleLabel()->text(), "Current: 100%");
  // Slider values 0 to 10 stand for 0.8 to 1.8, a tenth for each notch. Twelve taps are more than
  // the ten notches, so the last ones press against the end and must change nothing.
  for (int step = 0; step < 12; ++step) {
    tap(screen->increaseButton());
    // Each tap starts an operation in the manager; letting it end means the next tap steps from
    // the new scale.
    settle();
  }
  EXPECT_DOUBLE_EQ(themes().fontScale(), 1.8);
  // An exact comparison, unlike EXPECT_DOUBLE_EQ: a scale that gathered rounding errors by adding
  // 0.1 again and again could miss 1.8 here.
  EXPECT_EQ(storedScale(), 1.8);
  EXPECT_EQ(screen->fontRow()->subtitleLabel()->text(), "Current: 180%");
  EXPECT_EQ(screen->slider()->value(), 10);
  for (int step = 0; step < 12; ++step) {
    tap(screen->decreaseButton());
    settle();
  }
  EXPECT_DOUBLE_EQ(themes().fontScale(), 0.8);
  EXPECT_EQ(screen->fontRow()->subtitleLabel()->text(), "Current: 80%");
  // 0.8 + 7 * 0.1 = 1.5.
  screen->slider()->setValue(7);
  settle();
  EXPECT_DOUBLE_EQ(themes().fontScale(), 1.5);
  EXPECT_EQ(screen->fontRow()->subtitleLabel()->text(), "Current: 150%");
  // The dark theme is set to show that the font row's tap returns the scale to 1.0 and leaves the
  // theme alone.
  useTheme(true);
  tap(screen->fontRow());
  settle();
  EXPECT_DOUBLE_EQ(themes().fontScale(), 1.0);
  EXPECT_TRUE(themes().isDark());
  // This return to 100% is silent, while the reset row ends with a notice.
  EXPECT_EQ(notice(), "");
  // The screen's own sizes keep the scale it opened with.
  EXPECT_DOUBLE_EQ(screen->fontScale(), 1.0);
}

TEST_F(ThemeSettingsTest, AStoredScaleOfOneFifteenReadsOneHundredFourteen) {
  // As a double, 1.15 * 100 is just under 115 (114.99999999999999), and the labels drop the
  // fraction instead of rounding, so they read 114%.
  awaitTask(themes().setFontScale(1.15));
  ThemeSettingsScreen* screen = openAppearance();
  EXPECT_EQ(screen->fontRow()->subtitleLabel()->text(), "Current: 114%");
  EXPECT_EQ(screen->sliderLabel()->text(), "114%");
}

TEST_F(ThemeSettingsTest, ResetAsksFirstThenRestoresBothAndRemovesTheStoredValues) {
  // Both values start away from their defaults, or a reset that missed one would go unnoticed.
  useTheme(true);
  awaitTask(themes().setFontScale(1.4));
  ThemeSettingsScreen* screen = openAppearance();
  tap(screen->resetRow());
  ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
  EXPECT_EQ(question()->title()->text(), "Reset Settings");
  // A refusal must leave theme and scale as they were.
  answer(false);
  ASSERT_TRUE(waitUntil([this] { return question() == nullptr; }));
  EXPECT_TRUE(themes().isDark());
  EXPECT_DOUBLE_EQ(themes().fontScale(), 1.4);

  // The question's sizes follow the scale the screen opened with: the title
  // 18, the text 13, "Cancel" 15 and "Reset" 13, each times 1.4.
  tap(screen->resetRow());
  ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
  // Goes through the app's own text style, so the expected size gets the same rounding and the
  // scale in force at the moment of the call. 18 * 1.4 asks for a size of 25.2. The use after the
  // reset is therefore measured under the new scale.
  const auto pixels = [](double size) { return AppTextStyles::text(size).font.pixelSize(); };
  EXPECT_EQ(question()->title()->font().pixelSize(), pixels(18 * 1.4));
  EXPECT_EQ(question()->text()->font().pixelSize(), pixels(13 * 1.4));
  EXPECT_EQ(question()->refusalButton()->font().pixelSize(), pixels(15 * 1.4));
  EXPECT_EQ(question()->answerButton()->font().pixelSize(), pixels(13 * 1.4));
  answer(true);
  ASSERT_TRUE(waitUntil([this] { return notice() == "Settings reset to defaults"; }));
  EXPECT_EQ(shownNotice()->colour, QColor::fromRgba(0xFF2196F3));
  // The notice's text is 13 times the scale the screen opened with, on top of the scale now in force.
  const QWidget* shownBar = SnackBarMessenger::of(navigator)->current();
  // Stops the test here, since the next line follows the pointer.
  ASSERT_NE(shownBar, nullptr);
  const QLabel* noticeText = shownBar->findChild<QLabel*>();
  ASSERT_NE(noticeText, nullptr);
  EXPECT_EQ(noticeText->text(), "Settings reset to defaults");
  EXPECT_EQ(noticeText->font().pixelSize(), pixels(13 * 1.4));
  EXPECT_FALSE(themes().isDark());
  EXPECT_DOUBLE_EQ(themes().fontScale(), 1.0);
  // The reset removes the keys and does not write "light" and 1.0 in their place.
  EXPECT_FALSE(storedTheme().has_value());
  EXPECT_FALSE(storedScale().has_value());
  // The manager is back at 1.0, yet the open screen still lays itself out at 1.4.
  EXPECT_DOUBLE_EQ(screen->fontScale(), 1.4);
}

// At a large font scale a phone-wide window has no room for both labels: they
// are cut with an ellipsis rather than widen the page, keep their names, and
// come back whole when the window widens.
TEST_F(ThemeSettingsTest, TheStepButtonsStandOneAboveTheOtherWithWholeLabelsInANarrowWindowAtALargeFontScale) {
  awaitTask(themes().setFontScale(1.5));
  useTheme(false);  // the root's text scale follows
  ThemeSettingsScreen* screen = open(new ThemeSettingsScreen, QStringLiteral("/theme_settings"), {375, 800});
  QCoreApplication::processEvents();
  QPushButton* decrease = screen->decreaseButton();
  QPushButton* increase = screen->increaseButton();
  for (QPushButton* button : {decrease, increase}) {
    EXPECT_FALSE(button->text().endsWith(QStringLiteral("…"))) << button->text().toStdString();
    // The button's right edge in the screen's coordinates must not pass the screen's own.
    EXPECT_LE(button->mapTo(screen, QPoint(button->width(), 0)).x(), screen->width());
  }
  EXPECT_EQ(decrease->text(), "Decrease");
  EXPECT_EQ(increase->text(), "Increase");
  // Geometry is relative to the parent widget, so this comparison and those below hold while both
  // buttons share one.
  EXPECT_LE(decrease->geometry().bottom(), increase->geometry().top());
  EXPECT_EQ(decrease->accessibleName(), "Decrease");
  EXPECT_EQ(increase->accessibleName(), "Increase");
  // A wide window puts them side by side again, sharing the row.
  navigator->resize(1024, 800);
  // The resize only posts layout requests. They are delivered first, so the positions read below
  // belong to the new width.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  QCoreApplication::processEvents();
  EXPECT_EQ(decrease->text(), "Decrease");
  EXPECT_EQ(increase->text(), "Increase");
  EXPECT_EQ(decrease->y(), increase->y());
  EXPECT_LT(decrease->geometry().right(), increase->x());
  EXPECT_EQ(decrease->width(), increase->width());
}
