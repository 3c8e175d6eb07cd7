/*
 * Turns reports about network links into one online flag and the signals that announce its
 * changes. Registration starts a first check, and after it, whether it succeeded or threw, the
 * service subscribes to later reports. The first check, change reports and manual rechecks go
 * through updateConnectionStatus; a watcher failure sets the flag to offline directly.
 */
#include "network/network_service.h"

#include <QPointer>

#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"

namespace {
bool countsAsOnline(platform::ConnectionKind kind) {
  using Kind = platform::ConnectionKind;
  return kind == Kind::Mobile || kind == Kind::Wifi || kind == Kind::Ethernet || kind == Kind::Vpn;
}
}  // namespace

NetworkService::NetworkService(platform::Connectivity* connectivity) : m_connectivity(connectivity) {}

NetworkService::~NetworkService() { onClose(); }

NetworkService* NetworkService::to() { return ServiceRegistry::instance().find<NetworkService>(); }

NetworkService* NetworkService::registerService(std::unique_ptr<NetworkService> service) {
  NetworkService* candidate = service.get();
  // The raw pointer was taken before the move and is used only when the registry accepted the
  // service.
  if (ServiceRegistry::instance().put(std::move(service))) candidate->onInit();
  return to();
}

void NetworkService::onInit() { startDetached(initNetworkMonitoring(), QStringLiteral("network monitoring")); }

void NetworkService::onClose() {
  QObject::disconnect(m_subscription);
  QObject::disconnect(m_failureSubscription);
}

QCoro::Task<> NetworkService::initNetworkMonitoring() {
  if (!m_connectivity) {
    logLine(QStringLiteral(" Error initializing network monitoring: no connectivity watcher"));
    co_return;
  }
  // The service may be destroyed while the check is awaited; this pointer then turns null, and no
  // member may be touched.
  QPointer<NetworkService> self(this);
  try {
    const platform::ConnectionKinds kinds = co_await m_connectivity->checkConnectivity();
    if (!self) co_return;
    updateConnectionStatus(kinds);
  } catch (...) {
    logLine(QStringLiteral(" Error initializing network monitoring: ") + currentFailureText());
  }
  if (!self) co_return;
  m_subscription = connect(m_connectivity, &platform::Connectivity::connectivityChanged, this,
                           &NetworkService::updateConnectionStatus);
  m_failureSubscription =
      connect(m_connectivity, &platform::Connectivity::connectivityFailed, this, [this](const QString& error) {
        logLine(QStringLiteral(" Connectivity error: ") + error);
        // connectionLost follows even when the flag was already false, unlike in
        // updateConnectionStatus.
        setConnected(false);
        emit connectionLost();
      });
}

void NetworkService::updateConnectionStatus(const platform::ConnectionKinds& kinds) {
  // One counting link is enough: {Bluetooth, Wifi} is online, while {Bluetooth}, {None} and an
  // empty list are offline.
  const bool online = std::any_of(kinds.begin(), kinds.end(), countsAsOnline);
  logLine(QStringLiteral("📡 Network Status: ") + (online ? QStringLiteral(" ONLINE") : QStringLiteral(" OFFLINE")));
  // The flag starts true, so a first online report emits nothing, and a first offline one emits
  // connectionLost.
  if (online == m_isConnected) return;
  setConnected(online);
  if (online)
    emit connectionReturned();
  else
    emit connectionLost();
}

void NetworkService::setConnected(bool connected) {
  if (connected == m_isConnected) return;
  m_isConnected = connected;
  emit isConnectedChanged(connected);
}

QCoro::Task<> NetworkService::checkConnectionAndRetry() {
  if (!m_connectivity) co_return;
  QPointer<NetworkService> self(this);
  try {
    const platform::ConnectionKinds kinds = co_await m_connectivity->checkConnectivity();
    if (self) updateConnectionStatus(kinds);
  } catch (...) {
    logLine(QStringLiteral(" Error checking connection: ") + currentFailureText());
  }
}
