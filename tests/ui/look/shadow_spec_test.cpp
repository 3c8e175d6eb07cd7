#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "look/shadow_spec.h"

namespace {

QImage shadowOf(const QPainterPath& shape, const ShadowSpec& spec, bool outsideOnly) {
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  spec.paint(painter, shape, outsideOnly);
  return image;
}

}  // namespace

TEST(ShadowSpecPaint, TheShadowIsMovedAndBlurredAndCanLeaveTheShapeItselfAlone) {
  QPainterPath box;
  box.addRect(30, 30, 40, 20);  // its bottom edge at 50
  const ShadowSpec spec{QColor(0, 0, 0, 128), QPointF(0, 2), 4};
  const QImage outside = shadowOf(box, spec, true);
  const auto alpha = [&outside](int x, int y) { return qAlpha(outside.pixel(x, y)); };
  // Below the shape it is strongest at the moved edge and fades away from it.
  EXPECT_GT(alpha(50, 51), alpha(50, 54));
  EXPECT_GT(alpha(50, 54), alpha(50, 56));
  EXPECT_GT(alpha(50, 56), 0);
  EXPECT_EQ(alpha(50, 70), 0);
  // A blur spreads sideways too, and the offset makes it reach farther down than up.
  EXPECT_GT(alpha(28, 40), 0);
  EXPECT_GT(alpha(50, 53), alpha(50, 27));
  EXPECT_EQ(alpha(50, 40), 0) << "nothing under the shape itself";

  const QImage everywhere = shadowOf(box, spec, false);
  EXPECT_NEAR(qAlpha(everywhere.pixel(50, 40)), 128, 2);
  // The same shape elsewhere casts the same shadow there.
  const QImage moved = shadowOf(box.translated(10, 5), spec, true);
  EXPECT_EQ(qAlpha(moved.pixel(60, 59)), alpha(50, 54));
}
