#pragma once

#include <QColor>
#include <QPointF>

class QWidget;

// A drop shadow as QGraphicsDropShadowEffect takes it.
struct ShadowSpec {
  QColor color;
  QPointF offset;
  qreal blurRadius = 0;

  // Gives `widget` this shadow (the widget owns the effect).
  void applyTo(QWidget* widget) const;
};
