#pragma once

#include <QPixmap>
#include <QPointF>
#include <QWidget>

class QGestureEvent;

// Shows one picture whole and centred, fitted inside the area with its aspect
// kept, and lets the user zoom it between half and four times that fitted
// size (wheel, pinch, the + - and 0 keys) and pan it by dragging. A picture
// larger than the area can be dragged only as far as its edges; a smaller one
// stays centred.
class PictureZoomArea : public QWidget {
  Q_OBJECT
 public:
  static constexpr double kMinimumScale = 0.5;
  static constexpr double kMaximumScale = 4.0;

  explicit PictureZoomArea(QWidget* parent = nullptr);

  void setPicture(const QPixmap& picture);
  const QPixmap& picture() const { return m_picture; }
  // The zoom relative to the fitted size.
  double zoom() const { return m_zoom; }
  // Zooms to `zoom` (held to the limits), keeping the picture point under `anchor` in place.
  void zoomTo(double zoom, QPointF anchor);
  void zoomBy(double factor, QPointF anchor);
  void panBy(QPointF delta);
  // Where the picture is drawn now, in the area's coordinates.
  QRectF pictureRect() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QSizeF fittedSize() const;
  void keepInside();
  void gesture(QGestureEvent* event);

  QPixmap m_picture;
  double m_zoom = 1;
  QPointF m_offset;  // the picture's centre relative to the area's centre
  QPointF m_dragFrom;
  bool m_dragging = false;
};
