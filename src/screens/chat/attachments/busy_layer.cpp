/*
 * Shades the page it is built on and centres a progress ring over it, following the page's size
 * through an event filter. It starts hidden; its owner shows it and raises it above the page's
 * other children.
 */
#include "chat/attachments/busy_layer.h"

#include <QEvent>
#include <QPainter>

#include "widgets/progress_ring.h"

BusyLayer::BusyLayer(double opacity, QWidget* page)
    : QWidget(page), m_opacity(opacity), m_ring(new ProgressRing(QColor::fromRgba(0xFF34B7F1), 3, this)) {
  setObjectName(QStringLiteral("busyLayer"));
  setGeometry(page->rect());
  page->installEventFilter(this);
  hide();
}

bool BusyLayer::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  // Returning false lets the page handle its own resize as well.
  return false;
}

void BusyLayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QColor shade(Qt::black);
  shade.setAlphaF(float(m_opacity));
  painter.fillRect(rect(), shade);
}

void BusyLayer::resizeEvent(QResizeEvent*) {
  const QSize ring = m_ring->sizeHint().isValid() ? m_ring->sizeHint() : QSize(36, 36);
  m_ring->setGeometry(QRect(QPoint((width() - ring.width()) / 2, (height() - ring.height()) / 2), ring));
}
