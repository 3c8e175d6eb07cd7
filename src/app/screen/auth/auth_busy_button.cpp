/*
 * A push button that swaps its label for a turning ring while work is under way. setBusy() drives
 * the button's state and the endless animation, whose ticks request repaints, and paintEvent()
 * draws the ring at the current angle.
 */
#include "screen/auth/auth_busy_button.h"

#include <QPainter>
#include <QVariantAnimation>

#include "constant/app_theme.h"
#include "widgets/appearance_watch.h"

namespace {
constexpr int kHeight = 55;
constexpr int kRingDiameter = 24;
constexpr double kRingWidth = 2.5;
constexpr int kTurnMs = 1000;
}  // namespace

BusyButton::BusyButton(const QString& label, QWidget* parent)
    : QPushButton(label, parent), m_label(label), m_turn(new QVariantAnimation(this)) {
  setFixedHeight(kHeight);
  setCursor(Qt::PointingHandCursor);
  // Keeps Enter in a dialog from pressing this button just because it has focus nearby.
  setAutoDefault(false);
  m_turn->setStartValue(0);
  m_turn->setEndValue(360);
  m_turn->setDuration(kTurnMs);
  m_turn->setLoopCount(-1);
  connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
  AppearanceWatch::attach(this, [this] { recolour(); });
}

void BusyButton::setBusy(bool busy) {
  if (busy == m_busy) return;
  m_busy = busy;
  // Disabling blocks further clicks until the work ends, and the kept label is then restored.
  setEnabled(!busy);
  setText(busy ? QString() : m_label);
  if (busy)
    m_turn->start();
  else
    m_turn->stop();
  update();
}

void BusyButton::recolour() {
  // Without an action the button keeps the primary colour, so the white ring stays visible.
  const QString primary = AppTheme::current().primary.name();
  setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; padding: 0px 8px;"
                               " min-height: %2px; max-height: %2px; }"
                               " QPushButton:disabled { background-color: %1; color: white; }")
                    .arg(primary)
                    .arg(kHeight));
}

void BusyButton::paintEvent(QPaintEvent* event) {
  QPushButton::paintEvent(event);
  if (!m_busy) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QRectF ring(0, 0, kRingDiameter, kRingDiameter);
  ring.moveCenter(QRectF(rect()).center());
  painter.setPen(QPen(Qt::white, kRingWidth, Qt::SolidLine, Qt::RoundCap));
  // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the minus sign turns the
  // ring clockwise. At 90 degrees start is -1440, and the 270 degree arc leaves a quarter open.
  const int start = -m_turn->currentValue().toInt() * 16;
  painter.drawArc(ring, start, 270 * 16);
}
