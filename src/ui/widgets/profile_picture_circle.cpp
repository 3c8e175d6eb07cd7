#include "widgets/profile_picture_circle.h"

#include <cmath>

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>
#include <QTimer>

#include "look/app_icon.h"
#include "services/picture_cache.h"

ProfilePictureCircle::ProfilePictureCircle(QWidget* parent) : QWidget(parent), m_hold(new QTimer(this)) {
  m_hold->setSingleShot(true);
  m_hold->setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
  connect(m_hold, &QTimer::timeout, this, [this] {
    m_held = true;
    emit longPressed();
  });
  setCursor(Qt::PointingHandCursor);
  setRadius(m_radius);
}

QSize ProfilePictureCircle::fullSize() const {
  const int edge = int(std::ceil(2 * (m_radius + m_ring)));
  return {edge, edge};
}

void ProfilePictureCircle::setRadius(double radius, double ringWidth) {
  m_radius = std::max(radius, 0.0);
  m_ring = std::max(ringWidth, 0.0);
  resize(fullSize());
  update();
}

void ProfilePictureCircle::setColours(const QColor& background, const QColor& ring, const QColor& icon) {
  m_background = background;
  m_ringColour = ring;
  m_iconColour = icon;
  update();
}

void ProfilePictureCircle::setIconSize(double size) {
  m_iconSize = size;
  update();
}

void ProfilePictureCircle::setPictureUrl(const QString& url) {
  if (url == m_url) return;
  delete m_request;
  m_url = url;
  m_picture = QPixmap();
  update();
  if (url.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  const int edge = std::max(1, int(std::ceil(2 * m_radius * ratio)));
  m_request = PictureCache::instance().request(url, QSize(edge, edge), PictureFit::Cover, this);
  connect(m_request, &PictureRequest::finished, this, [this](const QPixmap& picture) {
    m_request->deleteLater();
    m_picture = picture;
    update();
  });
}

void ProfilePictureCircle::setLocalPicture(const QPixmap& picture) {
  m_local = picture;
  update();
}

void ProfilePictureCircle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Everything is drawn relative to the full size, so a shrunk circle keeps its proportions.
  const double factor = fullSize().width() > 0 ? width() / double(fullSize().width()) : 1.0;
  const QRectF outer(rect());
  const double ring = m_ring * factor;
  if (ring > 0) {
    QPainterPath ringPath;
    ringPath.addEllipse(outer);
    painter.fillPath(ringPath, m_ringColour);
  }
  const QRectF discBox = outer.adjusted(ring, ring, -ring, -ring);
  QPainterPath disc;
  disc.addEllipse(discBox);
  painter.fillPath(disc, m_background);
  const QPixmap& shown = m_local.isNull() ? m_picture : m_local;
  if (!shown.isNull()) {
    painter.setClipPath(disc);
    // A local picture may have any shape: it covers the disc, cut evenly.
    const QSizeF covered = QSizeF(shown.size()).scaled(discBox.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(discBox.center() - QPointF(covered.width() / 2, covered.height() / 2), covered);
    painter.drawPixmap(target, shown, QRectF(shown.rect()));
    return;
  }
  if (showsPersonIcon()) AppIcon::paint(painter, discBox, QStringLiteral("person"), m_iconColour, m_iconSize * factor);
}

void ProfilePictureCircle::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
  m_held = false;
  m_hold->start();
  event->accept();
}

void ProfilePictureCircle::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
  const bool wasHeld = m_held || !m_hold->isActive();
  m_hold->stop();
  m_held = false;
  if (!wasHeld && rect().contains(event->position().toPoint())) emit tapped();
  event->accept();
}

void ProfilePictureCircle::contextMenuEvent(QContextMenuEvent* event) {
  emit longPressed();
  event->accept();
}
