/*
 * Accepts each connection, waits for its first byte and passes the socket on as a pending
 * connection, after a TLS handshake if that byte opens one. A timer that hangs on the socket
 * covers the whole wait and is removed at the handover.
 */
#include "dual_scheme_server.h"

#include <QSslSocket>
#include <QTimer>

namespace fake {
namespace {
constexpr char kTlsHandshakeRecord = 0x16;
constexpr char kLimitName[] = "handshakeLimit";
}  // namespace

DualSchemeServer::DualSchemeServer(QSslConfiguration tls, std::chrono::milliseconds handshakeLimit, QObject* parent)
    : QTcpServer(parent), m_tls(std::move(tls)), m_handshakeLimit(handshakeLimit) {}

void DualSchemeServer::incomingConnection(qintptr descriptor) {
  auto* socket = new QSslSocket(this);
  if (!socket->setSocketDescriptor(descriptor)) {
    delete socket;
    return;
  }
  auto* limit = new QTimer(socket);
  limit->setObjectName(QLatin1String(kLimitName));
  limit->setSingleShot(true);
  connect(limit, &QTimer::timeout, socket, [socket] { socket->abort(); });
  // An abort by the timer also ends here, and the timer goes with the socket as its child.
  connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
  limit->start(m_handshakeLimit);
  connect(socket, &QIODevice::readyRead, this, [this, socket] { sortOut(socket); });
}

void DualSchemeServer::sortOut(QSslSocket* socket) {
  char first = 0;
  // Peeking leaves the byte in place for the TLS layer or the HTTP parser.
  if (socket->peek(&first, 1) != 1) return;
  // Otherwise later data would have the socket sorted a second time.
  disconnect(socket, &QIODevice::readyRead, this, nullptr);
  if (first != kTlsHandshakeRecord) {
    handOver(socket);
    // The request already waits in the buffer; the HTTP server only starts
    // listening for it now, so tell it again that there is something to read.
    QMetaObject::invokeMethod(socket, &QIODevice::readyRead, Qt::QueuedConnection);
    return;
  }
  socket->setSslConfiguration(m_tls);
  connect(socket, &QSslSocket::encrypted, this, [this, socket] {
    handOver(socket);
    if (socket->bytesAvailable() > 0) QMetaObject::invokeMethod(socket, &QIODevice::readyRead, Qt::QueuedConnection);
  });
  socket->startServerEncryption();
}

void DualSchemeServer::handOver(QSslSocket* socket) {
  // A timer left running would cut off a working connection.
  delete socket->findChild<QTimer*>(QLatin1String(kLimitName), Qt::FindDirectChildrenOnly);
  // Queued before the signal, so that its receivers find the socket.
  addPendingConnection(socket);
  emit newConnection();
}

}  // namespace fake
