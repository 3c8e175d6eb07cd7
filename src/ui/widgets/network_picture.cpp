/*
 * Passes one picture from the shared cache on as a QImage and releases the request once it has
 * reported.
 */
#include "widgets/network_picture.h"

#include "services/picture_cache.h"

NetworkPicture::NetworkPicture(const QUrl& url, QObject* parent) : QObject(parent) {
  m_request = PictureCache::instance().request(url.toString(QUrl::FullyEncoded), {}, PictureFit::Inside, this);
  connect(m_request, &PictureRequest::finished, this, [this](const QPixmap& picture) {
    m_request->deleteLater();
    emit finished(picture.toImage());
  });
}
