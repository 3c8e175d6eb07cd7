/*
 * Paints a checkable button as a sliding switch; QAbstractButton keeps the state and answers
 * clicks and Space, so only size, focus and drawing are settled here.
 */
#include "settings/toggle_switch.h"

#include <QPainter>

#include "look/app_theme.h"
#include "look/focus_mark.h"

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent) {
  setCheckable(true);
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::TabFocus);
  setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF track(3, 7, width() - 6, 14);
  const bool on = isChecked();
  painter.setPen(Qt::NoPen);
  painter.setBrush(on ? AppTheme::withOpacity(AppTheme::blue(), 0.5) : QColor::fromRgba(0xFFBDBDBD));
  painter.drawRoundedRect(track, 7, 7);
  const double thumb = 20;
  // In the fixed 46 by 28 the knob starts at x 1 when off and 25 when on, overhanging the track by
  // 2 at its end.
  const QRectF knob(on ? width() - thumb - 1 : 1, (height() - thumb) / 2, thumb, thumb);
  painter.setBrush(on ? AppTheme::blue() : QColor::fromRgba(0xFFFAFAFA));
  painter.setPen(QPen(AppTheme::withOpacity(Qt::black, 0.15), 1));
  painter.drawEllipse(knob);
  if (hasFocus()) paintFocusMark(painter, rect(), height() / 2.0);
}
