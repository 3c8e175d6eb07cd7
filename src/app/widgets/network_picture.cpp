/*
 * Fetches one picture as soon as it is constructed and reports it once through finished. m_reply
 * is set only while the request is running, which tells the destructor whether there is something
 * to abort.
 */
#include "widgets/network_picture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "support/http.h"

NetworkPicture::NetworkPicture(const QUrl& url, QObject* parent) : QObject(parent) {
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
  // The shared client does not delete replies itself. deleteLater is used because this slot runs
  // inside the reply's own signal.
  reply->deleteLater();
  QImage image;
  if (reply->error() == QNetworkReply::NoError) image.loadFromData(reply->readAll());
  // A failed request or undecodable data gives a null image. The emit comes last, with m_reply
  // already cleared, so a receiver may delete this object.
  emit finished(image);
}
