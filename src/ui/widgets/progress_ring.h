#pragma once

#include <QColor>
#include <QPolygonF>
#include <QWidget>

class QPainter;
class QVariantAnimation;

// The shared indeterminate progress indicator (splash, offline dialog, the
// sign-in screens' busy buttons): an arc that grows, shrinks and turns while
// the ring is visible, 36 × 36 device-independent pixels.
class ProgressRing : public QWidget {
  Q_OBJECT
 public:
  ProgressRing(const QColor& color, double strokeWidth, QWidget* parent = nullptr);

  QColor color() const { return m_color; }
  void setColor(const QColor& color);
  double strokeWidth() const { return m_strokeWidth; }

  // One turn of the arc: it grows, shrinks and turns once over this time.
  static constexpr int kCycleMs = 1333 * 2;
  // The ring's arc in `box` at `phase` (0 to 1) of its cycle, for painting code
  // that has no widget of its own.
  static void paintArc(QPainter& painter, const QRectF& box, const QColor& color, double strokeWidth, double phase);
  // The band a flat-capped pen `width` wide draws along the inside of `box`'s
  // ellipse from `startAngle` over `spanAngle`, both in sixteenths of a degree
  // as QPainter::drawArc takes them, as one outline to fill. Filling it keeps
  // painting clear of the stroker and its trigonometry.
  static QPolygonF arcBand(const QRectF& box, double width, int startAngle, int spanAngle);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QColor m_color;
  double m_strokeWidth;
  QVariantAnimation* m_turn;
};
