/*
 * Puts the service together: the routes and the code listener at construction, the listening
 * socket and the HTTP side in start. Handlers work on the one BackendState that tests and the demo
 * loaders also reach.
 */
#include "fake_backend.h"

#include <QHostAddress>

#include "demo_data.h"
#include "dual_scheme_server.h"
#include "endpoints.h"
#include "http_front.h"

namespace fake {
namespace {
constexpr std::chrono::seconds kHandshakeLimit{10};
}

FakeBackend::FakeBackend(QObject* parent) : QObject(parent), m_router(std::make_unique<Router>()) {
  addAllEndpoints(*m_router);
  m_state.codes.setListener([this](const IssuedCode& issued) {
    const User* user = m_state.users.find(issued.userId);
    emit codeIssued(issued.userId, user ? user->mobileNo : QString(), issued.channel, issued.code);
  });
}

FakeBackend::~FakeBackend() {
  // The connections go before the server whose requests they carry.
  delete m_tcp;
  // Left to the QObject parent, it would be deleted only after the router, state, log and faults
  // it was built on.
  delete m_http;
}

bool FakeBackend::start(const CertificateFiles& certificates, quint16 port) {
  // Only a successful start sets `m_http`, so a failed one can be tried again.
  if (m_http) return false;
  QSslConfiguration tls;
  try {
    tls = serverTlsConfiguration(certificates);
  } catch (const std::exception&) {
    return false;
  }
  auto tcp = std::make_unique<DualSchemeServer>(tls, kHandshakeLimit);
  if (!tcp->listen(QHostAddress::LocalHost, port)) return false;
  // Read back after listening, since port 0 lets the system choose; the file addresses below need
  // the real number.
  m_port = tcp->serverPort();
  m_state.fileBaseUrl = httpBaseUrl();
  m_http = new HttpFront(*m_router, m_state, m_log, m_faults, this);
  m_tcp = tcp.release();
  m_http->bind(m_tcp);
  return true;
}

QString FakeBackend::httpsBaseUrl() const { return QStringLiteral("https://127.0.0.1:%1").arg(m_port); }

QString FakeBackend::httpBaseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

QString FakeBackend::loadDemoData() { return fake::loadDemoData(m_state); }
QString FakeBackend::loadHostileDemoData() { return fake::loadHostileDemoData(m_state); }

QString FakeBackend::loadScaleData(int chats, int messagesPerChat) {
  return fake::loadScaleData(m_state, chats, messagesPerChat);
}

ScaleSet FakeBackend::loadScaleSet() { return fake::loadScaleSet(m_state); }

}  // namespace fake
