/*
 * Draws a picture scaled to fit the widget, then enlarged or shrunk by `m_zoom` and moved by
 * `m_offset`. Wheel, pinch and the plus and minus keys end in `zoomTo`, and dragging ends in
 * `panBy`; both finish with `keepInside`, which limits the offset to what the current size allows.
 * The fitted size is computed anew at each use, so `m_zoom` keeps its meaning when the widget is
 * resized.
 */
#include "widgets/picture_zoom_area.h"

#include <algorithm>
#include <cmath>

#include <QGestureEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QWheelEvent>

namespace {
// One wheel notch (120 units) zooms by this much.
constexpr double kWheelStep = 1.2;
constexpr double kKeyStep = 1.25;
}  // namespace

PictureZoomArea::PictureZoomArea(QWidget* parent) : QWidget(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::OpenHandCursor);
  grabGesture(Qt::PinchGesture);
}

void PictureZoomArea::setPicture(const QPixmap& picture) {
  m_picture = picture;
  m_zoom = 1;
  m_offset = {};
  update();
}

QSizeF PictureZoomArea::fittedSize() const {
  if (m_picture.isNull()) return {};
  // In device-independent pixels. A picture of 1600 by 800 in an area of 400 by 300 is fitted to
  // 400 by 200, and so is one of 100 by 50: small pictures are enlarged.
  const QSizeF own = QSizeF(m_picture.size()) / m_picture.devicePixelRatio();
  return own.scaled(QSizeF(size()), Qt::KeepAspectRatio);
}

QRectF PictureZoomArea::pictureRect() const {
  const QSizeF shown = fittedSize() * m_zoom;
  const QPointF centre = QRectF(rect()).center() + m_offset;
  return {centre - QPointF(shown.width() / 2, shown.height() / 2), shown};
}

void PictureZoomArea::zoomTo(double zoom, QPointF anchor) {
  const double next = std::clamp(zoom, kMinimumScale, kMaximumScale);
  // Also the way out at a limit: zooming in further at 4 changes nothing, not even the offset.
  if (next == m_zoom) return;
  // The point under the anchor stays there: the centre moves away from it in proportion.
  const QPointF centre = QRectF(rect()).center() + m_offset;
  // In an area 400 wide, zooming from 1 to 2 at x = 300 moves the centre from 200 to 300 + (200 -
  // 300) * 2 = 100, an offset of -100.
  const QPointF moved = anchor + (centre - anchor) * (next / m_zoom);
  m_zoom = next;
  m_offset = moved - QRectF(rect()).center();
  // Needs the new zoom and offset in place. Where the limit applies, staying inside wins over
  // keeping the anchor still.
  keepInside();
  update();
}

void PictureZoomArea::zoomBy(double factor, QPointF anchor) { zoomTo(m_zoom * factor, anchor); }

void PictureZoomArea::panBy(QPointF delta) {
  m_offset += delta;
  keepInside();
  update();
}

void PictureZoomArea::keepInside() {
  const QSizeF shown = fittedSize() * m_zoom;
  // Half of what sticks out on this axis: a picture 800 wide in an area of 400 may move 200 either
  // way. When it is narrower than the area the range is 0, which centres it.
  const double spareX = std::max(0.0, (shown.width() - width()) / 2);
  const double spareY = std::max(0.0, (shown.height() - height()) / 2);
  m_offset.setX(std::clamp(m_offset.x(), -spareX, spareX));
  m_offset.setY(std::clamp(m_offset.y(), -spareY, spareY));
}

bool PictureZoomArea::event(QEvent* event) {
  if (event->type() == QEvent::Gesture) {
    gesture(static_cast<QGestureEvent*>(event));
    return true;
  }
  if (event->type() == QEvent::NativeGesture) {
    auto* native = static_cast<QNativeGestureEvent*>(event);
    if (native->gestureType() == Qt::ZoomNativeGesture) {
      // The value is the change since the last event, so 0.1 multiplies the zoom by 1.1.
      zoomBy(1 + native->value(), native->position());
      return true;
    }
  }
  return QWidget::event(event);
}

void PictureZoomArea::gesture(QGestureEvent* event) {
  if (auto* pinch = static_cast<QPinchGesture*>(event->gesture(Qt::PinchGesture))) {
    // This factor is relative to the previous event too, not to the start of the pinch, so it can
    // be multiplied onto the current zoom.
    if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged)
      zoomBy(pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
    event->accept(pinch);
  }
}

void PictureZoomArea::paintEvent(QPaintEvent*) {
  if (m_picture.isNull()) return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.drawPixmap(pictureRect(), m_picture, QRectF(m_picture.rect()));
}

void PictureZoomArea::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A new size changes both the fitted picture and its room to move, so an offset that was allowed
  // may now be too large.
  keepInside();
}

void PictureZoomArea::wheelEvent(QWheelEvent* event) {
  const double notches = event->angleDelta().y() / 120.0;
  if (notches == 0) return QWidget::wheelEvent(event);
  // A power makes part notches add up: two of 60 units zoom as much as one of 120, and a notch
  // back undoes a notch forward, as long as no limit is met.
  zoomBy(std::pow(kWheelStep, notches), event->position());
  event->accept();
}

void PictureZoomArea::keyPressEvent(QKeyEvent* event) {
  const QPointF centre = QRectF(rect()).center();
  switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal: zoomBy(kKeyStep, centre); break;
    case Qt::Key_Minus: zoomBy(1 / kKeyStep, centre); break;
    // At the fitted size there is no room to pan, so zero is the right offset without asking
    // `keepInside`.
    case Qt::Key_0:
      m_zoom = 1;
      m_offset = {};
      update();
      break;
    default: return QWidget::keyPressEvent(event);
  }
  event->accept();
}

void PictureZoomArea::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  m_dragging = true;
  m_dragFrom = event->position();
  setCursor(Qt::ClosedHandCursor);
}

void PictureZoomArea::mouseMoveEvent(QMouseEvent* event) {
  if (!m_dragging) return QWidget::mouseMoveEvent(event);
  panBy(event->position() - m_dragFrom);
  // Moved on even when the pan was held at an edge, so the picture follows at once when the drag
  // turns back.
  m_dragFrom = event->position();
}

void PictureZoomArea::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  m_dragging = false;
  setCursor(Qt::OpenHandCursor);
}
