#include "lists/row_picture_cache.h"

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "widgets/network_picture.h"

RowPictureCache::RowPictureCache(QObject* parent) : QObject(parent) {}

QImage RowPictureCache::circle(const QString& url, int diameter) {
  if (url.isEmpty() || diameter <= 0 || m_failed.contains(url)) return {};
  const auto key = qMakePair(url, diameter);
  if (const auto cut = m_circles.constFind(key); cut != m_circles.constEnd()) return *cut;
  const auto original = m_originals.constFind(url);
  if (original == m_originals.constEnd()) {
    if (!m_loading.contains(url)) {
      auto* loader = new NetworkPicture(QUrl(url), this);
      m_loading.insert(url, loader);
      connect(loader, &NetworkPicture::finished, this, [this, url, loader](const QImage& image) {
        m_loading.remove(url);
        loader->deleteLater();
        if (image.isNull())
          m_failed.insert(url);
        else
          m_originals.insert(url, image);
        emit arrived();
      });
    }
    return {};
  }
  // Fill the circle: scale to cover it, keep the middle.
  const QImage scaled = original->scaled(diameter, diameter, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  QImage cut(diameter, diameter, QImage::Format_ARGB32_Premultiplied);
  cut.fill(Qt::transparent);
  QPainter painter(&cut);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath round;
  round.addEllipse(QRectF(0, 0, diameter, diameter));
  painter.setClipPath(round);
  painter.drawImage(QPoint((diameter - scaled.width()) / 2, (diameter - scaled.height()) / 2), scaled);
  painter.end();
  m_circles.insert(key, cut);
  return cut;
}
