#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QUrl>

class PictureRequest;

// One picture from a public web address (http or https), at its own size,
// through the shared picture cache (no token). Reports once, with a null image
// when the address is not a web address, cannot be reached, answers with an
// error status or sends something that is not a picture. Destroying it while
// it loads withdraws the wait; a download nobody waits for stops.
class NetworkPicture : public QObject {
  Q_OBJECT
 public:
  NetworkPicture(const QUrl& url, QObject* parent);

 signals:
  void finished(const QImage& image);

 private:
  QPointer<PictureRequest> m_request;
};
