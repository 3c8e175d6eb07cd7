#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include "support/http.h"

// A tiny HTTP server on 127.0.0.1 for picture downloads: answers every request
// with one fixed status and body, or holds the connection without answering.
class PictureServer : public QTcpServer {
  Q_OBJECT
 public:
  PictureServer();

  void answerWith(int status, QByteArray body, QByteArray contentType = "image/png");
  void holdRequests() { m_hold = true; }
  // Closes every held connection.
  void dropHeld();

  QUrl url(const QString& path = QStringLiteral("/picture.png")) const;
  int requests() const { return m_requests; }

  // A small PNG of `size` in `colour`.
  static QByteArray png(QSize size, QColor colour);
  // An address on 127.0.0.1 where nothing listens.
  static QUrl unreachableUrl();

 private:
  void answer(QTcpSocket* socket);

  int m_status = 200;
  QByteArray m_body;
  QByteArray m_contentType = "image/png";
  bool m_hold = false;
  int m_requests = 0;
  QList<QPointer<QTcpSocket>> m_held;
};

// How many replies of the one HTTP client are still open.
inline int openReplies() { return static_cast<int>(httpClient().findChildren<QNetworkReply*>().size()); }
