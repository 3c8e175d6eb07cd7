/*
 * Checks how text and icon sizes come out of a base size, a factor for the width of the widget's
 * window and the font scale held by RootAppearance. A TextStyle is a value worked out when it is
 * asked for, so the tests ask again after a change, while followed labels and icons bring
 * themselves up to date. The appearance is shared by the whole process, so the fixture sets it to
 * light and scale 1 before and after each test.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/root_appearance.h"

namespace {

class AppTextStylesTest : public ::testing::Test {
 protected:
  void SetUp() override { RootAppearance::instance().apply(false, 1.0); }
  void TearDown() override { RootAppearance::instance().apply(false, 1.0); }

  QWidget window;
};

}  // namespace

TEST_F(AppTextStylesTest, TheWidthFactorStepsUpAt600And1024) {
  // Each threshold is tried one pixel below and right at it: 599 still gives 1.0 and 600 gives
  // 1.05.
  const struct {
    int width;
    double factor;
  } cases[] = {{599, 1.0}, {600, 1.05}, {1023, 1.05}, {1024, 1.25}, {1280, 1.25}};
  for (const auto& c : cases) {
    window.resize(c.width, 400);
    EXPECT_DOUBLE_EQ(AppTextStyles::widthFactor(c.width), c.factor) << c.width;
    EXPECT_DOUBLE_EQ(AppTextStyles::scale(&window, 20), 20 * c.factor) << c.width;
  }
  // A widget inside the window counts with the window's width, not its own.
  auto* child = new QLabel(&window);
  // The window is still 1280 wide from the last case, so 20 becomes 25; the child's own width of
  // 100 would have left it at 20.
  child->resize(100, 20);
  EXPECT_DOUBLE_EQ(AppTextStyles::scale(child, 20), 25);
  // With no widget there is no window to measure, and the factor is 1.
  EXPECT_DOUBLE_EQ(AppTextStyles::scale(nullptr, 20), 20);
}

TEST_F(AppTextStylesTest, SizesAreBaseTimesWidthFactorTimesFontScale) {
  window.resize(1280, 720);
  // Has to come before the table, because the styles are worked out while the table is being
  // built.
  RootAppearance::instance().apply(false, 1.2);
  const struct {
    const char* name;
    TextStyle style;
    double base;
  } cases[] = {
      {"bodyText", AppTextStyles::bodyText(&window), 15},     {"linkText", AppTextStyles::linkText(&window), 11},
      {"titleText", AppTextStyles::titleText(&window), 16},   {"headertop", AppTextStyles::headertop(&window), 32},
      {"bottomData", AppTextStyles::bottomData(&window), 15},
  };
  for (const auto& c : cases) {
    // The style keeps the exact size and its font takes whole pixels: bodyText is 15 × 1.25 × 1.2
    // = 22.5, and its font gets 23.
    EXPECT_DOUBLE_EQ(c.style.pixelSize, c.base * 1.25 * 1.2) << c.name;
    EXPECT_EQ(c.style.font.pixelSize(), qRound(c.base * 1.25 * 1.2)) << c.name;
  }
  EXPECT_DOUBLE_EQ(AppTextStyles::text(14).pixelSize, 14 * 1.2);  // fixed sizes skip the width factor
}

TEST_F(AppTextStylesTest, StylesCarryTheirWeightColourAndDecoration) {
  window.resize(500, 400);
  const TextStyle link = AppTextStyles::linkText(&window);
  EXPECT_TRUE(link.font.underline());
  EXPECT_EQ(link.font.weight(), QFont::Bold);
  EXPECT_EQ(link.color, QColor::fromRgba(0xFF2196F3));
  EXPECT_EQ(AppTextStyles::bodyText(&window).font.weight(), QFont::Normal);
  EXPECT_EQ(AppTextStyles::bodyText(&window, QFont::DemiBold).font.weight(), QFont::DemiBold);
  EXPECT_EQ(AppTextStyles::redText(&window).color, QColor::fromRgba(0xFFE16B6B));
  EXPECT_EQ(AppTextStyles::bottomData(&window).color, QColor::fromRgba(0xFFFF9800));
  EXPECT_EQ(AppTextStyles::headertop(&window).font.letterSpacing(), 2);
  EXPECT_EQ(AppTextStyles::titleText(&window).color, QColor(Qt::black));
  // Styles taken earlier keep their colours, so they are asked for again after the switch to dark.
  RootAppearance::instance().apply(true, 1.0);
  EXPECT_EQ(AppTextStyles::titleText(&window).color, QColor(Qt::white));
  EXPECT_EQ(AppTextStyles::SummaryFillterBox(&window).color, QColor(Qt::white));
}

TEST_F(AppTextStylesTest, AFollowingWidgetTracksWindowWidthAndFontScale) {
  window.resize(500, 400);
  window.show();
  auto* label = new QLabel(QStringLiteral("Hello"), &window);
  // Takes a function and not a finished style, so that the style can be worked out again when the
  // window's width, the look or the parent changes.
  AppTextStyles::follow(label, [](const QWidget* context) { return AppTextStyles::titleText(context); });
  EXPECT_EQ(label->font().pixelSize(), 16);
  window.resize(1100, 400);
  EXPECT_EQ(label->font().pixelSize(), 20);  // 16 × 1.25
  RootAppearance::instance().apply(true, 1.5);
  // Both factors apply at once: 16 × 1.25 × 1.5 = 30.
  EXPECT_EQ(label->font().pixelSize(), 30);
  EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white));

  // Moving into another window follows the new window's width.
  QWidget narrow;
  narrow.resize(400, 300);
  narrow.show();
  // The label now belongs to the narrow window, which deletes it when the test ends.
  label->setParent(&narrow);
  EXPECT_EQ(label->font().pixelSize(), 24);  // 16 × 1 × 1.5
}

TEST_F(AppTextStylesTest, IconsScaleWithWindowAndFontScale) {
  window.resize(1280, 720);
  RootAppearance::instance().apply(false, 1.2);
  AppIcon sized(QStringLiteral("close"), Qt::red, 20, &window);
  EXPECT_DOUBLE_EQ(sized.drawnSize(), 30);  // 20 × 1.25 × 1.2
  // The base size stays as it was given; drawnSize() and the widget's own width carry the factors.
  EXPECT_EQ(sized.iconSize(), 20);
  EXPECT_EQ(sized.width(), 30);

  AppIcon plain(QStringLiteral("close"), QColor(), 24, &window);
  // An invalid colour comes out as black in the light look.
  EXPECT_EQ(plain.color(), QColor(Qt::black));
  EXPECT_DOUBLE_EQ(plain.drawnSize(), 24 * 1.25 * 1.2);
  RootAppearance::instance().apply(false, 1.0);
  // The same icon, not built again, follows the new font scale: 24 × 1.25 × 1.0 = 30.
  EXPECT_DOUBLE_EQ(plain.drawnSize(), 30);
}
