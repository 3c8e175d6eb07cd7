/*
 * Pins the colours and typefaces of the light and dark looks to fixed values, and checks how a
 * look is installed and announced and how font sizes are held within bounds. The role colours read
 * the look last applied, so apply() has to come before they are compared. That look is shared by
 * the whole process, which is why the fixture goes back to light at scale 1 after each of its
 * tests.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <cmath>
#include <limits>

#include "look/app_theme.h"
#include "look/root_appearance.h"

namespace {

// Reads the value as alpha, red, green, blue, so a leading FF is full opacity. The QColor
// constructor used elsewhere in these tests takes alpha last.
QColor argb(quint32 value) { return QColor::fromRgba(value); }

class AppThemeTest : public ::testing::Test {
 protected:
  void TearDown() override { RootAppearance::instance().apply(false, 1.0); }
};

}  // namespace

TEST_F(AppThemeTest, AvatarColoursAreFixedPerKeyInEveryRun) {
  // Expected values come from FNV-1a over UTF-16 units, worked out independently.
  const struct {
    const char* key;
    quint32 hash;
    quint32 colour;
  } cases[] = {
      {"Alice", 0x2cdd8587, 0xFF8E44AD},      {"Team Tavelo", 0xbc39f29b, 0xFFFBBC05},
      {"Ravi Kumar", 0x4cb7a451, 0xFFEB4335}, {"Design Team", 0x89f2cf54, 0xFF128C7E},
      {"Bob", 0xebcba174, 0xFF25D366},        {"日本", 0x5ffcbea4, 0xFFFBBC05},
      {"👍 group", 0x05dde6f4, 0xFF25D366},
  };
  // Hash and colour are compared separately, so a failure tells whether the hashing or the choice
  // of colour has changed.
  for (const auto& c : cases) {
    // The hash runs over UTF-16 units, so the thumbs-up sign, which lies outside the basic plane,
    // goes in as two units and not as one character.
    const QString key = QString::fromUtf8(c.key);
    EXPECT_EQ(AppTheme::stableHash(key), c.hash) << c.key;
    EXPECT_EQ(AppTheme::getRandomColor(key), argb(c.colour)) << c.key;
  }
  // QString tells a null string from an empty one, but both get the same blue.
  EXPECT_EQ(AppTheme::getRandomColor(QString()), argb(0xFF2196F3));
  EXPECT_EQ(AppTheme::getRandomColor(QStringLiteral("")), argb(0xFF2196F3));
}

TEST_F(AppThemeTest, RoleColoursFollowTheAppliedBrightness) {
  struct Expected {
    QColor primaryText, secondaryText, page, surface, shadow;
  };
  // Alpha is out of 255: 222 is about 87 percent, and the shadow goes from about 10 percent in
  // light (26) to about 30 in dark (77).
  const Expected light{QColor(0, 0, 0, 222), argb(0xFF757575), argb(0xFFFFFFFF), argb(0xFFFFFFFF), QColor(0, 0, 0, 26)};
  const Expected dark{argb(0xFFFFFFFF), argb(0xFFB0B0B0), argb(0xFF121212), argb(0xFF1E1E1E), QColor(0, 0, 0, 77)};
  for (const auto& [isDark, expected] : {std::pair{false, light}, std::pair{true, dark}}) {
    RootAppearance::instance().apply(isDark, 1.0);
    EXPECT_EQ(AppTheme::getTextColor(), expected.primaryText) << isDark;
    EXPECT_EQ(AppTheme::getTextColor(false), expected.secondaryText) << isDark;
    EXPECT_EQ(AppTheme::getBackgroundColor(), expected.page) << isDark;
    EXPECT_EQ(AppTheme::getBackgroundColor(true), expected.surface) << isDark;
    const ShadowSpec shadow = AppTheme::getLightShadow();
    EXPECT_EQ(shadow.color, expected.shadow) << isDark;
    EXPECT_EQ(shadow.offset, QPointF(0, 2));
    EXPECT_EQ(shadow.blurRadius, 4);
    EXPECT_EQ(AppTheme::current().dark, isDark);
  }
  // The loop ended with the dark look applied, yet false still gives white: here the argument
  // decides and not the applied look.
  EXPECT_EQ(AppTheme::backgroundColor(true), argb(0xFF121212));
  EXPECT_EQ(AppTheme::backgroundColor(false), argb(0xFFFFFFFF));
  EXPECT_EQ(AppTheme::chipBgColor(true), QColor(0x21, 0x96, 0xF3, 77));
  EXPECT_EQ(AppTheme::chipBgColor(false), argb(0xFFE8F5E9));
  EXPECT_EQ(AppTheme::splashColor(), QColor(0x9E, 0x9E, 0x9E, 64));
  EXPECT_EQ(AppTheme::hoverColor(), QColor(0x9E, 0x9E, 0x9E, 51));
}

TEST_F(AppThemeTest, ThemesCarryTheirTypefacesAndNoFontSizesInTheStyleSheet) {
  const ThemeData light = AppTheme::lightTheme();
  const ThemeData dark = AppTheme::darkTheme();
  // Both typefaces are among the project's installed packages.
  EXPECT_EQ(light.fontFamily, QStringLiteral("Lato"));
  EXPECT_EQ(dark.fontFamily, QStringLiteral("Roboto"));
  for (const ThemeData& theme : {light, dark}) {
    // A font named in a Qt style sheet wins over one set with setFont(), so a size written there
    // would keep widgets from following the font scale.
    EXPECT_FALSE(theme.styleSheet().contains(QStringLiteral("font"))) << theme.dark;
    EXPECT_EQ(theme.palette().color(QPalette::Window), theme.background);
    EXPECT_EQ(theme.palette().color(QPalette::Highlight), argb(0xFF2196F3));
  }
  EXPECT_EQ(light.snackBarBackground, argb(0xFFF44336));
  EXPECT_EQ(dark.snackBarBackground, argb(0xFFCF6679));
  EXPECT_EQ(light.textButton, argb(0xFF2196F3));
  EXPECT_EQ(dark.textButton, argb(0xFF25D366));
}

TEST_F(AppThemeTest, ApplyingInstallsTheLookAndNotifiesOnlyOnChange) {
  RootAppearance& appearance = RootAppearance::instance();
  // Starts from a known look, since a look left by an earlier test might equal the one applied
  // below and then no signal would come. The counter is connected afterwards, so this call is not
  // counted.
  appearance.apply(false, 1.0);
  int notifications = 0;
  const QMetaObject::Connection counting =
      QObject::connect(&appearance, &RootAppearance::changed, [&] { ++notifications; });
  // Brightness and scale both change, but in one call, so one notification is expected.
  appearance.apply(true, 1.5);
  EXPECT_EQ(notifications, 1);
  EXPECT_EQ(QApplication::palette().color(QPalette::Window), argb(0xFF121212));
  EXPECT_EQ(QApplication::font().pixelSize(), 21);  // 14 × 1.5
  appearance.apply(true, 1.5);
  EXPECT_EQ(notifications, 1);
  // The lambda writes to a local counter while the appearance outlives the test; left connected,
  // the apply() in TearDown would write to a variable that is gone.
  QObject::disconnect(counting);
}

TEST(WholePixelSize, IsAtLeastOneAndAtMostAScreensWorthWhateverTheScale) {
  struct Case {
    double size;
    int pixels;
  };
  // 14.4 and 14.5 go to the nearest whole number, 14 and 15. What is too small, negative or not a
  // number ends at 1, and what is too large or infinite at 4096. Converting NaN or a value beyond
  // int's range to int is undefined in C++, so the bounds have to be settled before the
  // conversion.
  for (const Case& c : {Case{14.4, 14}, Case{14.5, 15}, Case{0.2, 1}, Case{-5, 1}, Case{std::nan(""), 1},
                        Case{1e308, 4096}, Case{std::numeric_limits<double>::infinity(), 4096}}) {
    EXPECT_EQ(wholePixelSize(c.size), c.pixels) << c.size;
  }
  // The same upper bound holds for a font made by the theme.
  EXPECT_EQ(AppTheme::current().font(1e308).pixelSize(), 4096);
}
