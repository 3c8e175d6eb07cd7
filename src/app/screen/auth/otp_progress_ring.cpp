/*
 * Draws a 270-degree arc whose start angle is moved round by an endless 1.2-second animation.
 * Showing the widget centres it and starts the animation, hiding stops it, and each new value
 * repaints. An event filter on the parent recentres the ring after a resize.
 */
#include "screen/auth/otp_progress_ring.h"

#include <QEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kTurnMs = 1200;
constexpr int kArcDegrees = 270;
}  // namespace

OtpProgressRing::OtpProgressRing(int diameter, QWidget* parent)
    : QWidget(parent), m_turn(new QVariantAnimation(this)) {
  setFixedSize(diameter, diameter);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  m_turn->setStartValue(0.0);
  m_turn->setEndValue(360.0);
  m_turn->setDuration(kTurnMs);
  m_turn->setLoopCount(-1);
  if (parent) parent->installEventFilter(this);
  connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_angle = value.toDouble();
    update();
  });
}

void OtpProgressRing::setColor(const QColor& color) {
  m_color = color;
  update();
}

void OtpProgressRing::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  // A tenth of the width but at least 2: 40 gives 4, 12 gives 2. The box shrinks by half of it, as
  // the pen straddles the arc's line.
  const double stroke = qMax(2.0, width() / 10.0);
  QPen pen(m_color, stroke);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  const QRectF box = QRectF(rect()).adjusted(stroke / 2, stroke / 2, -stroke / 2, -stroke / 2);
  // Qt counts sixteenths of a degree counter-clockwise, so the minus turns the ring clockwise: 90
  // becomes -1440.
  painter.drawArc(box, qRound(-m_angle * 16), kArcDegrees * 16);
}

void OtpProgressRing::showEvent(QShowEvent*) {
  centre();
  m_turn->start();
}

void OtpProgressRing::hideEvent(QHideEvent*) { m_turn->stop(); }

bool OtpProgressRing::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) centre();
  return false;
}

void OtpProgressRing::centre() {
  if (!parentWidget()) return;
  QRect box = rect();
  box.moveCenter(parentWidget()->rect().center());
  move(box.topLeft());
}
