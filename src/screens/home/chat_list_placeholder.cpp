/*
 * Paints a fixed number of outline rows and a light band that moves over them, without any child
 * widgets. A looping animation supplies a phase from 0 to 1, each new value asks for a repaint,
 * and paintEvent computes the whole picture from that phase and the current sizes. Showing the
 * widget starts the animation and hiding it stops it.
 */
#include "home/chat_list_placeholder.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "home/home_rules.h"
#include "look/app_theme.h"

ChatListPlaceholder::ChatListPlaceholder(QWidget* parent) : QWidget(parent), m_shimmer(new QVariantAnimation(this)) {
  m_shimmer->setStartValue(0.0);
  m_shimmer->setEndValue(1.0);
  m_shimmer->setDuration(1500);
  // A loop count of -1 runs until stop() is called, which hideEvent does; otherwise repaints would
  // go on behind another page.
  m_shimmer->setLoopCount(-1);
  connect(m_shimmer, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

bool ChatListPlaceholder::isAnimating() const { return m_shimmer->state() == QAbstractAnimation::Running; }

QColor ChatListPlaceholder::outlineColour() {
  return AppTheme::current().dark ? QColor::fromRgba(0xFF424242) : QColor::fromRgba(0xFFE0E0E0);
}

int ChatListPlaceholder::rowHeight(int windowWidth) { return qRound(home_rules::sized(windowWidth, 72, 64)); }

void ChatListPlaceholder::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  m_shimmer->start();
}

void ChatListPlaceholder::hideEvent(QHideEvent* event) {
  m_shimmer->stop();
  QWidget::hideEvent(event);
}

void ChatListPlaceholder::paintEvent(QPaintEvent*) {
  // Row height, avatar and padding follow the window's width, while the bars below stretch to this
  // widget's own width, which can be smaller.
  const int windowWidth = window()->width();
  const int rowHeightPx = rowHeight(windowWidth);
  const double avatar = home_rules::sized(windowWidth, 45, 40);
  const double padding = home_rules::sized(windowWidth, 16, 12);
  const double bar = home_rules::sized(windowWidth, 14, 12);
  const QColor grey = outlineColour();

  QPainterPath outlines;
  for (int row = 0; row < kRows; ++row) {
    const double top = row * rowHeightPx;
    const double centre = top + rowHeightPx / 2.0;
    outlines.addEllipse(QRectF(padding, centre - avatar / 2, avatar, avatar));
    const double left = padding + avatar + padding;
    const double right = width() - padding;
    const double textWidth = std::max(0.0, right - left);
    // With padding 12, avatar 40 and a widget 375 wide, the text runs from 64 to 363, so textWidth
    // is 299, the time bar is 50 and the title bar 299 - 50 - 12 = 237. In a very narrow widget
    // the time bar shrinks to a quarter and the clamps keep widths from going negative.
    const double timeWidth = std::min(50.0, textWidth / 4);
    const double titleTop = centre - bar - 3;
    outlines.addRoundedRect(QRectF(left, titleTop, std::max(0.0, textWidth - timeWidth - padding), bar), 4, 4);
    outlines.addRoundedRect(QRectF(right - timeWidth, titleTop, timeWidth, bar), 4, 4);
    outlines.addRoundedRect(QRectF(left, centre + 3, textWidth, bar), 4, 4);
  }

  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillPath(outlines, grey);
  // A lighter band sweeps across the outlines from left to right.
  const double phase = m_shimmer->currentValue().toDouble();
  // For a width of 100 the centre runs from -30 to 130 and the band reaches 30 to each side, so it
  // starts at -60 to 0 and ends at 100 to 160. It lies outside the widget at both ends, which
  // hides the jump when the loop restarts.
  const double bandCentre = -0.3 * width() + phase * 1.6 * width();
  QLinearGradient band(bandCentre - width() * 0.3, 0, bandCentre + width() * 0.3, 0);
  const QColor light = AppTheme::current().dark ? grey.lighter(140) : QColor::fromRgba(0xFFF5F5F5);
  // The ends use the same colour with alpha 0, so the band fades out without passing through
  // another tint.
  QColor clear = light;
  clear.setAlpha(0);
  band.setColorAt(0, clear);
  band.setColorAt(0.5, light);
  band.setColorAt(1, clear);
  // Filling the same path again keeps the band inside the outlines and off the background between
  // them.
  painter.fillPath(outlines, band);
}
