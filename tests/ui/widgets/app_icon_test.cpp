#include <gtest/gtest.h>

#include <QImage>

#include "look/app_icon.h"
#include "look/icon_font_data.h"
#include "look/root_appearance.h"

namespace {
// What the icon paints, on a transparent ground.
QImage drawn(AppIcon& icon) {
  QImage canvas(icon.size(), QImage::Format_ARGB32);
  canvas.fill(Qt::transparent);
  icon.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
  return canvas;
}

int inkedPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y).alpha() > 128 ? 1 : 0;
  return count;
}
}  // namespace

TEST(AppIconTest, NamesAndCodePointsDrawTheSameMaterialSymbol) {
  RootAppearance::instance().apply(false, 1.0);
  EXPECT_FALSE(AppIcon::fontFamily().isEmpty());
  QWidget window;
  window.resize(400, 300);
  AppIcon byName(QStringLiteral("close"), Qt::black, 24, &window);
  AppIcon byCodePoint(char32_t(0xE5CD), Qt::black, 24, &window);
  AppIcon other(QStringLiteral("check_circle"), Qt::black, 24, &window);
  ASSERT_EQ(byName.width(), 24);
  const QImage name = drawn(byName);
  EXPECT_GT(inkedPixels(name), 20);
  EXPECT_EQ(name, drawn(byCodePoint));
  EXPECT_NE(name, drawn(other));
  // Drawn in its colour.
  AppIcon red(QStringLiteral("close"), Qt::red, 24, &window);
  const QImage redImage = drawn(red);
  bool foundRed = false;
  for (int y = 0; y < redImage.height() && !foundRed; ++y)
    for (int x = 0; x < redImage.width() && !foundRed; ++x)
      foundRed = redImage.pixelColor(x, y).alpha() == 255 && redImage.pixelColor(x, y).red() == 255;
  EXPECT_TRUE(foundRed);
}

// The icon font built in holds the icons the sources name, each drawn whole,
// and little else: the whole system font is some 340 KiB.
TEST(AppIconTest, TheBuiltInFontDrawsTheIconsTheSourcesName) {
  if (shippedIconFont().isEmpty()) GTEST_SKIP() << "built without python3-fonttools: the system's font is used";
  EXPECT_LT(shippedIconFont().size(), 64 * 1024);
  EXPECT_EQ(AppIcon::fontFamily(), "Tavelo Icons");
  RootAppearance::instance().apply(false, 1.0);
  QWidget window;
  window.resize(400, 300);
  AppIcon blank(QStringLiteral("no_such_icon_name"), Qt::black, 24, &window);
  const QImage nothing = drawn(blank);
  // Names written out in the sources, and names that rules choose among at run time.
  for (const char* name :
       {"close", "phone", "dark_mode", "light_mode", "arrow_drop_down", "more_vert", "android", "phone_iphone",
        "desktop_windows", "laptop_mac", "devices", "picture_as_pdf", "insert_drive_file", "wifi_off", "done_all"}) {
    AppIcon icon(QString::fromLatin1(name), Qt::black, 24, &window);
    const QImage image = drawn(icon);
    EXPECT_GT(inkedPixels(image), 10) << name;
    EXPECT_NE(image, nothing) << name;
  }
  // A code point draws the icon its name does.
  AppIcon byName(QStringLiteral("wifi_off"), Qt::black, 24, &window);
  AppIcon byCodePoint(char32_t(0xE648), Qt::black, 24, &window);
  EXPECT_EQ(drawn(byName), drawn(byCodePoint));
}
