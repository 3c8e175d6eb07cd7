#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "look/shadow_spec.h"

namespace {

QImage shadowOf(const QPainterPath& shape, const ShadowSpec& shadow, bool outsideOnly) {
  QImage image(100, 100, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  shadow.paint(painter, shape, outsideOnly);
  return image;
}

QImage stretchedShadowOf(const QRectF& rect, const ShadowSpec& shadow, bool outsideOnly) {
  QImage image(200, 160, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  shadow.paintStretched(
      painter, rect, 12,
      [](const QRectF& r) {
        QPainterPath path;
        path.addRoundedRect(r, 12, 12);
        return path;
      },
      outsideOnly);
  return image;
}

}  // namespace

TEST(ShadowSpecPaint, TheShadowIsMovedAndBlurredAndCanLeaveTheShapeItselfAlone) {
  QPainterPath box;
  box.addRect(30, 30, 40, 20);  // its bottom edge at 50
  const ShadowSpec shadow{QColor(0, 0, 0, 128), QPointF(0, 2), 4};
  const QImage outside = shadowOf(box, shadow, true);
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

  const QImage everywhere = shadowOf(box, shadow, false);
  EXPECT_NEAR(qAlpha(everywhere.pixel(50, 40)), 128, 2);
  // The same shape elsewhere casts the same shadow there.
  const QImage moved = shadowOf(box.translated(10, 5), shadow, true);
  EXPECT_EQ(qAlpha(moved.pixel(60, 59)), alpha(50, 54));
}

TEST(ShadowSpecPaint, ABlackShadowKeptAsAlphaPaintsAsAColouredOneDoesAndColoursStay) {
  QPainterPath box;
  box.addRoundedRect(20, 25, 55, 30, 8, 8);
  // A colour off black by one step takes the full-pixel way; its alphas are the black one's.
  const ShadowSpec black{QColor(0, 0, 0, 77), QPointF(0, 2), 4};
  const ShadowSpec nearBlack{QColor(1, 0, 0, 77), QPointF(0, 2), 4};
  for (const bool outsideOnly : {true, false}) {
    const QImage a = shadowOf(box, black, outsideOnly);
    const QImage b = shadowOf(box, nearBlack, outsideOnly);
    int largest = 0;
    for (int y = 0; y < 100; y += 3)
      for (int x = 0; x < 100; x += 3) {
        EXPECT_NEAR(qAlpha(a.pixel(x, y)), qAlpha(b.pixel(x, y)), 1) << x << "," << y << " outsideOnly " << outsideOnly;
        EXPECT_EQ(qRed(a.pixel(x, y)), 0);
        largest = std::max(largest, qAlpha(a.pixel(x, y)));
      }
    EXPECT_GT(largest, 20);
  }
  const QImage red = shadowOf(box, ShadowSpec{QColor(255, 0, 0, 200), QPointF(0, 2), 4}, false);
  const QColor under = red.pixelColor(45, 40);
  EXPECT_GT(under.red(), 150);
  EXPECT_EQ(under.green(), 0);
  EXPECT_EQ(under.blue(), 0);
}

TEST(ShadowSpecPaint, TheShadowsKeptStayWithinTheirMemoryBound) {
  // Sixty large shadows of full pixels come to more than the bound.
  const ShadowSpec shadow{QColor(200, 30, 30, 120), QPointF(0, 2), 4};
  for (int i = 0; i < 60; ++i) {
    QPainterPath box;
    box.addRect(0, 0, 300 + i, 300);
    shadowOf(box, shadow, false);
  }
  EXPECT_GT(ShadowSpec::keptBytes(), 0);
  EXPECT_LE(ShadowSpec::keptBytes(), ShadowSpec::kKeptLimit);

  // One shadow larger than the whole bound is painted all the same.
  QPainterPath huge;
  huge.addRect(0, 0, 2100, 2100);
  const QImage covered = shadowOf(huge, shadow, false);
  EXPECT_EQ(qAlpha(covered.pixel(50, 50)), 120);
  EXPECT_LE(ShadowSpec::keptBytes(), ShadowSpec::kKeptLimit);
}

TEST(ShadowSpecPaint, AStretchedShadowPaintsAsTheWholeShapesAndIsKeptOnceForEverySize) {
  const ShadowSpec shadow{QColor(0, 0, 0, 51), QPointF(0, 1.25), 2};
  for (const bool outsideOnly : {true, false}) {
    for (const QRectF& rect : {QRectF(20, 15, 150, 120), QRectF(33, 40, 71, 63)}) {
      const QImage stretched = stretchedShadowOf(rect, shadow, outsideOnly);
      QImage whole(stretched.size(), QImage::Format_ARGB32_Premultiplied);
      whole.fill(Qt::transparent);
      {
        QPainter painter(&whole);
        QPainterPath path;
        path.addRoundedRect(rect, 12, 12);
        shadow.paint(painter, path, outsideOnly);
      }
      int differing = 0;
      for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
          if (std::abs(qAlpha(whole.pixel(x, y)) - qAlpha(stretched.pixel(x, y))) > 2) ++differing;
      EXPECT_EQ(differing, 0) << rect.width() << "x" << rect.height() << " outsideOnly " << outsideOnly;
    }
  }
  // Fifty sizes of one corner shape keep one image between them.
  stretchedShadowOf(QRectF(10, 10, 60, 60), shadow, true);
  const qint64 kept = ShadowSpec::keptBytes();
  for (int i = 0; i < 50; ++i) stretchedShadowOf(QRectF(10, 10, 60 + i, 60 + 2 * i), shadow, true);
  EXPECT_EQ(ShadowSpec::keptBytes(), kept);
}
