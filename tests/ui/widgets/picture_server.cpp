/*
 * Listens on a free port of the loopback address, waits for a request's head, counts it, and then
 * either sends the fixed answer or keeps the socket in m_held until dropHeld(). Everything runs on
 * signals of the event loop, so a test has to let that loop run. An answer is built when its
 * request comes in, so answerWith() may change it between two requests.
 */
#include "picture_server.h"

#include "demo_files.h"

PictureServer::PictureServer() {
  listen(QHostAddress::LocalHost, 0);
  connect(this, &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = nextPendingConnection()) {
      connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
        // Requests are GETs without a body: the head ends with an empty line.
        if (!socket->peek(64 * 1024).contains("\r\n\r\n")) return;
        // Until here the data was only peeked at, so a head arriving in pieces stays whole in the
        // buffer. Reading it now keeps later data from counting the same request again.
        socket->readAll();
        ++m_requests;
        if (m_hold)
          m_held.append(socket);
        else
          answer(socket);
      });
      connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

void PictureServer::answerWith(int status, QByteArray body, QByteArray contentType) {
  m_status = status;
  m_body = std::move(body);
  m_contentType = std::move(contentType);
}

void PictureServer::dropHeld() {
  for (const QPointer<QTcpSocket>& socket : m_held)
    if (socket) socket->disconnectFromHost();
  m_held.clear();
}

void PictureServer::answer(QTcpSocket* socket) {
  QByteArray head = "HTTP/1.1 " + QByteArray::number(m_status) + (m_status == 200 ? " OK" : " Error") + "\r\n";
  head += "Content-Type: " + m_contentType + "\r\nContent-Length: " + QByteArray::number(m_body.size()) +
          "\r\nConnection: close\r\n\r\n";
  socket->write(head + m_body);
  // Qt first sends what is still waiting to be written and closes after that, so the body is not
  // cut short.
  socket->disconnectFromHost();
}

QUrl PictureServer::url(const QString& path) const {
  return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

QByteArray PictureServer::png(QSize size, QColor colour) { return fake::solidPng(size.width(), size.height(), colour); }

QUrl PictureServer::unreachableUrl() {
  QTcpServer probe;
  probe.listen(QHostAddress::LocalHost, 0);
  // The system picks a free port, which is noted and then released, so a connection to it is
  // refused.
  const quint16 port = probe.serverPort();
  probe.close();
  return QUrl(QStringLiteral("http://127.0.0.1:%1/logo.png").arg(port));
}
