#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>
#include <numbers>
#include <ostream>

#include "widgets/progress_ring.h"

namespace {

constexpr double kBox = 100;
constexpr double kWidth = 10;

// The point at `degrees` on the circle of `radius` around the box's centre, as
// QPainter counts angles: counter-clockwise from three o'clock, up is -y.
QPointF onCircle(double radius, double degrees) {
  const double radians = degrees * std::numbers::pi / 180;
  return {kBox / 2 + radius * std::cos(radians), kBox / 2 - radius * std::sin(radians)};
}

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// What Qt's own stroked arc and the ring's filled band cover on a canvas 3× the box.
QImage drawn(int startAngle, int spanAngle, bool band) {
  QImage canvas(300, 300, QImage::Format_ARGB32_Premultiplied);
  canvas.fill(Qt::transparent);
  QPainter painter(&canvas);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(3, 3);
  const QRectF box(0, 0, kBox, kBox);
  if (band) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPolygon(ProgressRing::arcBand(box, kWidth, startAngle, spanAngle));
  } else {
    QPen pen(Qt::black, kWidth);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const double inset = kWidth / 2;
    painter.drawArc(box.adjusted(inset, inset, -inset, -inset), startAngle, spanAngle);
  }
  return canvas;
}

}  // namespace

struct ArcCase {
  int startAngle;  // sixteenths of a degree
  int spanAngle;
};

void PrintTo(const ArcCase& arc, std::ostream* out) { *out << "from " << arc.startAngle << " over " << arc.spanAngle; }

class ArcBandTest : public testing::TestWithParam<ArcCase> {};

// Its corners lie on the band's two edges, its ends at the start and at the
// end of the span, whatever way round and however far the angles go.
TEST_P(ArcBandTest, RunsAlongBothEdgesFromStartToEnd) {
  const ArcCase arc = GetParam();
  const QPolygonF band = ProgressRing::arcBand(QRectF(0, 0, kBox, kBox), kWidth, arc.startAngle, arc.spanAngle);
  ASSERT_GE(band.size(), 4);
  ASSERT_EQ(band.size() % 2, 0);
  const qsizetype half = band.size() / 2;
  for (qsizetype i = 0; i < band.size(); ++i) {
    const double radius = i < half ? kBox / 2 : kBox / 2 - kWidth;
    EXPECT_NEAR(distance(band[i], QPointF(kBox / 2, kBox / 2)), radius, 1e-9) << "corner " << i;
  }
  const double start = arc.startAngle / 16.0;
  const double end = (arc.startAngle + arc.spanAngle) / 16.0;
  EXPECT_NEAR(distance(band.front(), onCircle(kBox / 2, start)), 0, 1e-9);
  EXPECT_NEAR(distance(band.back(), onCircle(kBox / 2 - kWidth, start)), 0, 1e-9);
  EXPECT_NEAR(distance(band[half - 1], onCircle(kBox / 2, end)), 0, 1e-9);
  EXPECT_NEAR(distance(band[half], onCircle(kBox / 2 - kWidth, end)), 0, 1e-9);
  // No corner is more than one step of 6° from the one before it.
  for (qsizetype i = 1; i < half; ++i)
    EXPECT_LE(distance(band[i], band[i - 1]), 2 * kBox / 2 * std::sin(3 * std::numbers::pi / 180) + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Angles, ArcBandTest,
                         testing::Values(ArcCase{0, 90 * 16}, ArcCase{90 * 16, 270 * 16}, ArcCase{1, 7},
                                         ArcCase{-200 * 16 - 5, 45 * 16 + 3}, ArcCase{725 * 16 + 11, -130 * 16},
                                         ArcCase{-1530 * 16, -10 * 16}, ArcCase{359 * 16 + 15, 360 * 16}));

// Filled, the band covers what Qt's stroked arc does, up to the edges' antialiasing.
TEST(ArcBandTest, CoversWhatTheStrokedArcCovers) {
  for (const ArcCase arc : {ArcCase{90 * 16, 270 * 16}, ArcCase{-37 * 16 - 3, 10 * 16}, ArcCase{200 * 16, -145 * 16}}) {
    const QImage band = drawn(arc.startAngle, arc.spanAngle, true);
    const QImage stroke = drawn(arc.startAngle, arc.spanAngle, false);
    int inked = 0;
    int differing = 0;
    for (int y = 0; y < band.height(); ++y) {
      for (int x = 0; x < band.width(); ++x) {
        const int a = qAlpha(band.pixel(x, y));
        const int b = qAlpha(stroke.pixel(x, y));
        inked += b > 128 ? 1 : 0;
        differing += std::abs(a - b) > 128 ? 1 : 0;
      }
    }
    EXPECT_GT(inked, 500) << arc.startAngle << " " << arc.spanAngle;
    EXPECT_LT(differing, inked / 50) << arc.startAngle << " " << arc.spanAngle;
  }
}
