#include "widgets/progress_ring.h"

#include <algorithm>

#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kEdge = 36;
// Angles here are in sixteenths of a degree, as QPainter::drawArc takes them.
constexpr int kTurn = 360 * 16;
// The arc's outline has a corner this often: at a ring's size the corners
// are a fraction of a pixel off the circle.
constexpr int kStep = 6 * 16;

// The point of the unit circle at `angle`, counter-clockwise from (1, 0),
// reached by turning (1, 0) through whole eighths, degrees and sixteenths of a
// degree: at most 66 turns, each a rounding error of the last bit. The maths
// library's sine and cosine, in either precision, would read code and tables
// spread over a fifth of a mebibyte of it on the splash's first frame.
QPointF unitAt(int angle) {
  struct Rotation {
    int angle;
    double cosine;
    double sine;
  };
  static constexpr Rotation kRotations[] = {
      {45 * 16, 0.7071067811865476, 0.7071067811865475},
      {16, 0.9998476951563913, 0.01745240643728351},
      {1, 0.999999405044161, 0.0010908305661643995},
  };
  int rest = ((angle % kTurn) + kTurn) % kTurn;
  double x = 1;
  double y = 0;
  for (const Rotation& rotation : kRotations) {
    for (; rest >= rotation.angle; rest -= rotation.angle) {
      const double turnedX = x * rotation.cosine - y * rotation.sine;
      y = x * rotation.sine + y * rotation.cosine;
      x = turnedX;
    }
  }
  return {x, y};
}
}  // namespace

ProgressRing::ProgressRing(const QColor& color, double strokeWidth, QWidget* parent)
    : QWidget(parent), m_color(color), m_strokeWidth(strokeWidth), m_turn(new QVariantAnimation(this)) {
  setFixedSize(kEdge, kEdge);
  m_turn->setStartValue(0.0);
  m_turn->setEndValue(1.0);
  m_turn->setDuration(kCycleMs);
  m_turn->setLoopCount(-1);
  connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

// Only a ring on screen keeps the event loop busy.
void ProgressRing::showEvent(QShowEvent*) { m_turn->start(); }
void ProgressRing::hideEvent(QHideEvent*) { m_turn->stop(); }

void ProgressRing::setColor(const QColor& color) {
  m_color = color;
  update();
}

void ProgressRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintArc(painter, rect(), m_color, m_strokeWidth, m_turn->currentValue().toDouble());
}

void ProgressRing::paintArc(QPainter& painter, const QRectF& box, const QColor& color, double strokeWidth,
                            double phase) {
  // The arc's length shrinks from 270° to 10° and grows back once a cycle while
  // the whole ring turns one and a half times.
  const double sweep = 10 + 260 * (0.5 + 0.5 * unitAt(qRound(phase * kTurn)).x());
  const double start = 90 - 540 * phase - sweep / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(color);
  painter.drawPolygon(arcBand(box, strokeWidth, qRound(start * 16), qRound(sweep * 16)));
  painter.restore();
}

QPolygonF ProgressRing::arcBand(const QRectF& box, double width, int startAngle, int spanAngle) {
  const QPointF centre = box.center();
  const QSizeF outer = box.size() / 2;
  const QSizeF inner = outer - QSizeF(width, width);
  const int steps = std::max(1, (std::abs(spanAngle) + kStep - 1) / kStep);
  QPolygonF band(2 * (steps + 1));
  for (int i = 0; i <= steps; ++i) {
    // Whole steps from the start, and the last point at the end itself.
    const int angle = startAngle + (i == steps ? spanAngle : (spanAngle < 0 ? -kStep : kStep) * i);
    const QPointF unit = unitAt(angle);
    // Up is -y on the screen.
    band[i] = centre + QPointF(outer.width() * unit.x(), -outer.height() * unit.y());
    band[2 * steps + 1 - i] = centre + QPointF(inner.width() * unit.x(), -inner.height() * unit.y());
  }
  return band;
}
