#include "network/network_service.h"

#include "network/no_connection_dialog.h"
#include "navigation/navigator.h"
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

NetworkService::NetworkService(platform::Connectivity* connectivity) : _connectivity(connectivity) {}

NetworkService::~NetworkService() { onClose(); }

NetworkService* NetworkService::to() { return ServiceRegistry::instance().find<NetworkService>(); }

void NetworkService::registerService(std::unique_ptr<NetworkService> service) {
  NetworkService* candidate = service.get();
  if (ServiceRegistry::instance().put(std::move(service))) candidate->onInit();
}

void NetworkService::onInit() { startDetached(_initNetworkMonitoring(), QStringLiteral("network monitoring")); }

void NetworkService::onClose() {
  QObject::disconnect(_subscription);
  QObject::disconnect(m_failureSubscription);
}

QCoro::Task<> NetworkService::_initNetworkMonitoring() {
  if (!_connectivity) {
    logLine(QStringLiteral(" Error initializing network monitoring: no connectivity watcher"));
    co_return;
  }
  QPointer<NetworkService> self(this);
  try {
    const platform::ConnectionKinds kinds = co_await _connectivity->checkConnectivity();
    if (!self) co_return;
    _updateConnectionStatus(kinds);
  } catch (...) {
    logLine(QStringLiteral(" Error initializing network monitoring: ") + currentFailureText());
  }
  if (!self) co_return;
  _subscription = connect(_connectivity, &platform::Connectivity::connectivityChanged, this,
                          &NetworkService::_updateConnectionStatus);
  m_failureSubscription = connect(_connectivity, &platform::Connectivity::connectivityFailed, this,
                                  [this](const QString& error) {
                                    logLine(QStringLiteral(" Connectivity error: ") + error);
                                    m_isConnected = false;
                                    emit isConnectedChanged(false);
                                    _showNoConnectionDialog();
                                  });
}

void NetworkService::_updateConnectionStatus(const platform::ConnectionKinds& kinds) {
  const bool online = std::any_of(kinds.begin(), kinds.end(), countsAsOnline);
  logLine(QStringLiteral("📡 Network Status: ") + (online ? QStringLiteral(" ONLINE") : QStringLiteral(" OFFLINE")));
  if (online == m_isConnected) return;
  m_isConnected = online;
  emit isConnectedChanged(online);
  if (online)
    _hideNoConnectionDialog();
  else
    _showNoConnectionDialog();
}

void NetworkService::_showNoConnectionDialog() {
  Navigator* navigator = Navigator::instance();
  if (!navigator || navigator->isDialogOnTop() || m_dialog) return;
  auto* dialog = new NoConnectionDialog;
  connect(dialog, &NoConnectionDialog::retryRequested, this,
          [this] { startDetached(_checkConnectionAndRetry(), QStringLiteral("connection retry")); });
  m_dialog = dialog;
  navigator->openDialog(dialog, {.barrierDismissible = false, .name = {}});
}

void NetworkService::_hideNoConnectionDialog() {
  // Only the dialog this service opened is closed; a dialog the user has open stays.
  Navigator* navigator = Navigator::instance();
  if (!navigator || !m_dialog || !navigator->isShown(m_dialog)) return;
  navigator->remove(m_dialog);
  m_dialog.clear();
  NoConnectionDialog::showConnectionRestored(navigator);
}

QCoro::Task<> NetworkService::_checkConnectionAndRetry() {
  QPointer<NetworkService> self(this);
  try {
    const platform::ConnectionKinds kinds = co_await _connectivity->checkConnectivity();
    if (self) _updateConnectionStatus(kinds);
  } catch (...) {
    logLine(QStringLiteral(" Error checking connection: ") + currentFailureText());
  }
}
