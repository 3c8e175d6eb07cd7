#pragma once

#include <chrono>

#include <QSslConfiguration>
#include <QTcpServer>

class QSslSocket;

namespace fake {

// A TCP server whose one port answers both HTTPS and plain HTTP: it looks at the
// first byte a client sends (0x16 opens a TLS handshake) and hands the socket on
// either encrypted or as it is. Sockets that never finish the handshake, or
// never send a byte, are dropped after a time limit.
class DualSchemeServer : public QTcpServer {
  Q_OBJECT

 public:
  DualSchemeServer(QSslConfiguration tls, std::chrono::milliseconds handshakeLimit, QObject* parent = nullptr);

 protected:
  void incomingConnection(qintptr descriptor) override;

 private:
  void sortOut(QSslSocket* socket);
  void handOver(QSslSocket* socket);

  QSslConfiguration m_tls;
  std::chrono::milliseconds m_handshakeLimit;
};

}  // namespace fake
