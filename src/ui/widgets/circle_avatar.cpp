/*
 * Draws a disc with a picture on it, or with a short text while there is no picture.
 * setPictureUrl() first drops the previous request and picture and then asks the cache, so the
 * text shows until a usable picture arrives.
 */
#include "widgets/circle_avatar.h"

#include <QPainter>
#include <QPainterPath>

#include "services/picture_cache.h"

CircleAvatar::CircleAvatar(int radius, const QColor& background, QWidget* parent)
    : QWidget(parent), m_background(background) {
  setFixedSize(2 * radius, 2 * radius);
}

void CircleAvatar::setText(const QString& text) {
  m_text = text;
  update();
}

void CircleAvatar::setPictureUrl(const QString& url) {
  // Deleting the request also cuts its connection, so a late answer for an earlier address cannot
  // replace the newer picture.
  delete m_request;
  m_pictureUrl = url;
  m_picture = QPixmap();
  update();
  if (url.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  // The size is asked for in device pixels: a radius of 20 at a ratio of 2 requests 80 by 80.
  m_request = PictureCache::instance().request(url, size() * ratio, PictureFit::Cover, this);
  connect(m_request, &PictureRequest::finished, this, [this, ratio](const QPixmap& picture) {
    m_request->deleteLater();
    m_picture = picture;
    m_picture.setDevicePixelRatio(ratio);
    update();
  });
}

void CircleAvatar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath disc;
  disc.addEllipse(QRectF(rect()));
  painter.fillPath(disc, m_background);
  if (!m_picture.isNull()) {
    // The picture already covers the disc's square; it is cut to its circle.
    painter.setClipPath(disc);
    painter.drawPixmap(rect(), m_picture);
    return;
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignCenter, m_text);
}
