#pragma once

#include <QColor>
#include <QPointF>

class QPainter;
class QPainterPath;
class QWidget;

// A drop shadow: its colour, how far it is moved, and how far it is blurred.
struct ShadowSpec {
  QColor color;
  QPointF offset;
  qreal blurRadius = 0;

  // Gives `widget` this shadow (the widget owns the effect).
  void applyTo(QWidget* widget) const;

  // Paints the shadow that `shape` casts, for painting code without widgets
  // of its own (list delegates); the shape itself is left to the caller. With
  // `outsideOnly` the shadow is left out where the shape lies, so a
  // see-through fill is not darkened by its own shadow. Shadows are kept by
  // shape, so painting the same bubble again blurs nothing.
  void paint(QPainter& painter, const QPainterPath& shape, bool outsideOnly = false) const;
  // The memory of the shadows kept for paint(), in bytes of pixels; bounded.
  static qint64 keptBytes();
  static constexpr qint64 kKeptLimit = 16LL * 1024 * 1024;

  // The deviation of the gaussian that a blur radius stands for.
  static qreal sigmaFor(qreal blurRadius) { return blurRadius > 0 ? 0.57735 * blurRadius + 0.5 : 0; }
};
