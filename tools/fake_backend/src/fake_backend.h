#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include <QObject>

#include "backend_state.h"
#include "certificates.h"
#include "demo_data.h"
#include "faults.h"
#include "recorded_request.h"

namespace fake {

class DualSchemeServer;
class HttpFront;
class Router;

// A stand-in for the backend REST service on 127.0.0.1: HTTPS and plain HTTP on
// one port, every endpoint of the client, state in memory, and controls for
// tests (request log, fault injection, direct access to the state).
class FakeBackend : public QObject {
  Q_OBJECT

 public:
  explicit FakeBackend(QObject* parent = nullptr);
  ~FakeBackend() override;

  // Listens on 127.0.0.1 (port 0: a free one), once. False when the port is
  // taken, the certificate cannot be read, or it already listens.
  bool start(const CertificateFiles& certificates, quint16 port = 0);
  quint16 port() const { return m_port; }
  QString httpsBaseUrl() const;  // "https://127.0.0.1:PORT", no trailing "/"
  QString httpBaseUrl() const;   // "http://127.0.0.1:PORT"

  // What clients sent, oldest first.
  const std::vector<RecordedRequest>& requests() const { return m_log.all(); }
  std::vector<RecordedRequest> requestsTo(const QString& path) const { return m_log.to(path); }
  void clearRequests() { m_log.clear(); }
  // `observer` sees every request as it arrives.
  void observeRequests(std::function<void(const RecordedRequest&)> observer) { m_log.observe(std::move(observer)); }

  // Spoils requests to `path` (a trailing "*" matches every path beginning with the rest).
  void injectFault(const QString& path, Fault fault) { m_faults.add(path, std::move(fault)); }
  void clearFaults() { m_faults.clear(); }

  BackendState& state() { return m_state; }
  // Every one-time code issued from now on is `code` ("" goes back to random codes).
  void setFixedCode(const QString& code) { m_state.codes.setFixedCode(code); }
  void setAccessTokenLifetime(std::chrono::seconds lifetime) { m_state.accessTokenLifetime = lifetime; }
  // The service's clock (token expiry, code lifetime, message times).
  void setTimeSource(std::function<QDateTime()> now) { m_state.timeSource = std::move(now); }

  // Returns the demo user's id (see demo_data.h).
  QString loadDemoData();
  // The demo data with markup in every outside text (see demo_data.h).
  QString loadHostileDemoData();
  QString loadScaleData(int chats, int messagesPerChat);
  // The benchmarks' 1,000 chats with one of 10,000 messages (see demo_data.h).
  ScaleSet loadScaleSet();

 signals:
  // A one-time code was sent (the executable prints it in place of the text message).
  void codeIssued(const QString& userId, const QString& mobileNo, const QString& channel, const QString& code);

 private:
  BackendState m_state;
  RequestLog m_log;
  FaultTable m_faults;
  std::unique_ptr<Router> m_router;
  HttpFront* m_http = nullptr;        // owned as a child
  DualSchemeServer* m_tcp = nullptr;  // owned by the HTTP server
  quint16 m_port = 0;
};

}  // namespace fake
