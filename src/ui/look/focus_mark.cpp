/*
 * Strokes one rounded outline and leaves the painter's state as it was.
 */
#include "look/focus_mark.h"

#include <QPainter>

#include "look/app_theme.h"

namespace {
constexpr double kFocusMarkWidth = 2;
}

void paintFocusMark(QPainter& painter, const QRectF& area, double radius) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(AppTheme::blue(), kFocusMarkWidth));
  painter.setBrush(Qt::NoBrush);
  // A pen straddles its path: moved in by 1, the 2 wide line stays inside `area`.
  const double inset = kFocusMarkWidth / 2;
  painter.drawRoundedRect(area.adjusted(inset, inset, -inset, -inset), radius, radius);
  painter.restore();
}
