#include "widgets/progress_ring.h"

#include <cmath>
#include <numbers>

#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kEdge = 36;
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
  const double sweep = 10 + 260 * (0.5 + 0.5 * std::cos(2 * std::numbers::pi * phase));
  const double start = 90 - 540 * phase - sweep / 2;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  QPen pen(color, strokeWidth);
  pen.setCapStyle(Qt::FlatCap);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  const double inset = strokeWidth / 2;
  painter.drawArc(box.adjusted(inset, inset, -inset, -inset), qRound(start * 16), qRound(sweep * 16));
  painter.restore();
}
