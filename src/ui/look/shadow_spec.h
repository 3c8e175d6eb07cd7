#pragma once

#include <functional>

#include <QColor>
#include <QPointF>
#include <QRectF>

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
  // The same for a shape that only stretches between its corners, as a
  // rounded rectangle does: `shapeFor(rect)` gives the shape filling a
  // rectangle (of whole pixels), whose curved corners reach at most `corner`
  // in from each side.
  // One shadow is made for the smallest such shape and stretched along its
  // straight edges, so shapes of every size share one kept image.
  void paintStretched(QPainter& painter, const QRectF& rect, qreal corner,
                      const std::function<QPainterPath(const QRectF&)>& shapeFor, bool outsideOnly = false) const;
  // The memory of the shadows kept for paint(), in bytes of pixels; bounded.
  static qint64 keptBytes();
  static constexpr qint64 kKeptLimit = 16LL * 1024 * 1024;

  // The deviation of the gaussian that a blur radius stands for.
  static qreal sigmaFor(qreal blurRadius) { return blurRadius > 0 ? 0.57735 * blurRadius + 0.5 : 0; }
};
