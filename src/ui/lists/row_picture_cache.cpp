/*
 * Cuts square pictures from the shared PictureCache into circles and keeps each by address and
 * diameter. An address whose picture is not there yet waits in a set until the shared cache
 * reports it arrived or failed, and an arrival tells the rows to paint and ask again.
 */
#include "lists/row_picture_cache.h"

#include <QPainter>
#include <QPainterPath>

#include "services/picture_cache.h"

RowPictureCache::RowPictureCache(QObject* parent) : QObject(parent) {
  connect(&PictureCache::instance(), &PictureCache::pictureArrived, this, [this](const QString& address) {
    // The shared cache reports pictures asked for elsewhere too; remove() is true just for an
    // address waited for here.
    if (m_waiting.remove(address)) emit arrived();
  });
  connect(&PictureCache::instance(), &PictureCache::pictureFailed, this,
          [this](const QString& address) { m_waiting.remove(address); });
  // Every row asks again, and paints the picture that is there now.
  connect(&PictureCache::instance(), &PictureCache::forgotten, this, [this] {
    m_circles.clear();
    m_waiting.clear();
    emit arrived();
  });
}

QImage RowPictureCache::circle(const QString& url, int diameter) {
  if (url.isEmpty() || diameter <= 0) return {};
  const auto key = qMakePair(url, diameter);
  if (const auto cut = m_circles.constFind(key); cut != m_circles.constEnd()) return *cut;
  // Already the circle's square, the picture's middle filling it.
  const QPixmap square = PictureCache::instance().pictureFor(url, QSize(diameter, diameter), PictureFit::Cover);
  if (square.isNull()) {
    // A failed picture is not waited for, as no row would gain from a repaint.
    if (!PictureCache::instance().hasFailed(url, QSize(diameter, diameter), PictureFit::Cover)) m_waiting.insert(url);
    return {};
  }
  QImage cut(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
  cut.fill(Qt::transparent);
  QPainter painter(&cut);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath round;
  round.addEllipse(QRectF(0, 0, diameter, diameter));
  painter.setClipPath(round);
  painter.drawPixmap(0, 0, square);
  // Painting must end before the image is copied into the hash.
  painter.end();
  m_circles.insert(key, cut);
  return cut;
}
