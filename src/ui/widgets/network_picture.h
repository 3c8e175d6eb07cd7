#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkReply;

// One picture fetched from a public web address (http or https) with the
// shared HTTP client, without any token. Reports once, with a null image when
// the address is not a web address, cannot be reached, answers with an error
// status or sends something that is not a picture. Destroying it while it
// loads cancels the request.
class NetworkPicture : public QObject {
  Q_OBJECT
 public:
  NetworkPicture(const QUrl& url, QObject* parent);
  ~NetworkPicture() override;

 signals:
  void finished(const QImage& image);

 private:
  void onReplyFinished();

  QPointer<QNetworkReply> m_reply;
};
