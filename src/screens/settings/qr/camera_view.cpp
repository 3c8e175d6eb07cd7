/*
 * Paints the controller's newest frame scaled to cover the widget, or its problem text when there
 * is no frame, and draws the target frame on top. The controller's two signals just schedule a
 * repaint; frame and problem are read from it while painting, so no copy is kept here. Showing the
 * view is what starts the camera.
 */
#include "settings/qr/camera_view.h"

#include <QPainter>
#include <QPainterPath>

#include "look/app_theme.h"
#include "settings/qr/scanner_controller.h"

namespace {

const QColor kTargetBlue = QColor::fromRgba(0xFF2196F3);
constexpr int kTargetBorder = 4;
constexpr int kTargetRadius = 20;

}  // namespace

CameraView::CameraView(ScannerController* controller, QWidget* parent) : QWidget(parent), m_controller(controller) {
  // Tells Qt that a paint covers the whole widget, so it need not erase first; the fillRect in
  // paintEvent keeps that promise even without a frame.
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(controller, &ScannerController::frameChanged, this, qOverload<>(&QWidget::update));
  connect(controller, &ScannerController::stateChanged, this, qOverload<>(&QWidget::update));
}

QRect CameraView::targetRect() const {
  return QRect(QPoint((width() - kTargetSide) / 2, (height() - kTargetSide) / 2), QSize(kTargetSide, kTargetSide));
}

// Runs on each show; the controller ignores repeated starts.
void CameraView::showEvent(QShowEvent*) { m_controller->start(); }

void CameraView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ThemeData theme = AppTheme::current();
  painter.fillRect(rect(), theme.dark ? QColor(Qt::black) : QColor(Qt::white));
  const QImage& frame = m_controller->frame();
  if (!frame.isNull()) {
    // Cover: scale until both sides are filled, then keep the middle.
    const QSizeF covered = QSizeF(frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
    // A 640 x 480 frame in a 400 x 600 view grows to 800 x 600 and starts at x = -200, so 200
    // pixels are cut off on either side.
    const QRectF target(QPointF((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
  } else if (!m_controller->problem().isEmpty()) {
    painter.setPen(theme.dark ? QColor(Qt::white) : QColor(Qt::black));
    painter.setFont(theme.font(14));
    const QRect above(0, 0, width(), targetRect().top());
    painter.drawText(above, Qt::AlignCenter | Qt::TextWordWrap, m_controller->problem());
  }
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath frameShape;
  // The pen is centred on its path, so moving the path in by 2 keeps the 4 pixel border inside the
  // target square.
  const qreal inset = kTargetBorder / 2.0;
  frameShape.addRoundedRect(QRectF(targetRect()).adjusted(inset, inset, -inset, -inset), kTargetRadius, kTargetRadius);
  painter.setPen(QPen(kTargetBlue, kTargetBorder));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(frameShape);
}
