#include "widgets/network_picture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include "support/http.h"

NetworkPicture::NetworkPicture(const QUrl& url, QObject* parent) : QObject(parent) {
  // Addresses come from the service: only web addresses are fetched, never
  // local files or other schemes the HTTP client would also open.
  const QString scheme = url.scheme().toLower();
  if (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) {
    QTimer::singleShot(0, this, [this] { emit finished(QImage()); });
    return;
  }
  m_reply = httpClient().get(QNetworkRequest(url));
  connect(m_reply, &QNetworkReply::finished, this, &NetworkPicture::onReplyFinished);
}

NetworkPicture::~NetworkPicture() {
  if (!m_reply) return;
  // Aborting reports "finished" at once; nobody is left to hear it.
  m_reply->disconnect(this);
  m_reply->abort();
  m_reply->deleteLater();
}

void NetworkPicture::onReplyFinished() {
  QNetworkReply* reply = m_reply;
  m_reply = nullptr;
  reply->deleteLater();
  QImage image;
  if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
  emit finished(image);
}
