/*
 * Reduces connectivity reports to one online flag and keeps a blocking dialog in step with it.
 * registerService() starts the service, which checks the links once and then subscribes to later
 * reports; the Retry button runs the same check again. Both checks and reports go through
 * _updateConnectionStatus(), which acts only when the flag changes, while a failed watcher counts
 * as offline. The service remembers its own dialog and the navigator showing it, so that it closes
 * no other.
 */
#include "network/network_service.h"

#include "network/no_connection_dialog.h"
#include "navigation/navigator.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/service_registry.h"

namespace {
// A kind outside these four, including one added to the enum later, counts as offline.
bool countsAsOnline(platform::ConnectionKind kind) {
  using Kind = platform::ConnectionKind;
  return kind == Kind::Mobile || kind == Kind::Wifi || kind == Kind::Ethernet || kind == Kind::Vpn;
}
}  // namespace

NetworkService::NetworkService(platform::Connectivity* connectivity) : _connectivity(connectivity) {}

NetworkService::~NetworkService() { onClose(); }

NetworkService* NetworkService::to() { return ServiceRegistry::instance().find<NetworkService>(); }

void NetworkService::registerService(std::unique_ptr<NetworkService> service) {
  // The raw pointer is taken before the move empties `service`, and is used only if the registry
  // accepted it; otherwise the object may be gone.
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
  // The service can be destroyed while the check is awaited, so `self` is tested before any member
  // is touched again.
  QPointer<NetworkService> self(this);
  try {
    const platform::ConnectionKinds kinds = co_await _connectivity->checkConnectivity();
    if (!self) co_return;
    _updateConnectionStatus(kinds);
  } catch (...) {
    // A failed first check leaves the flag as it was, and the subscription below is still made.
    logLine(QStringLiteral(" Error initializing network monitoring: ") + currentFailureText());
  }
  if (!self) co_return;
  _subscription = connect(_connectivity, &platform::Connectivity::connectivityChanged, this,
                          &NetworkService::_updateConnectionStatus);
  m_failureSubscription = connect(_connectivity, &platform::Connectivity::connectivityFailed, this,
                                  [this](const QString& error) {
                                    logLine(QStringLiteral(" Connectivity error: ") + error);
                                    setConnected(false);
                                    // This path skips the change test in
                                    // _updateConnectionStatus(), so a repeated failure can open
                                    // the dialog again if it is no longer up.
                                    _showNoConnectionDialog();
                                  });
}

void NetworkService::_updateConnectionStatus(const platform::ConnectionKinds& kinds) {
  // One usable link is enough. An empty list gives offline, because any_of over nothing is false.
  const bool online = std::any_of(kinds.begin(), kinds.end(), countsAsOnline);
  logLine(QStringLiteral("📡 Network Status: ") + (online ? QStringLiteral(" ONLINE") : QStringLiteral(" OFFLINE")));
  // A Retry that finds the links still down ends here and leaves the open dialog alone.
  if (online == m_isConnected) return;
  setConnected(online);
  if (online)
    _hideNoConnectionDialog();
  else
    _showNoConnectionDialog();
}

void NetworkService::setConnected(bool connected) {
  if (connected == m_isConnected) return;
  m_isConnected = connected;
  emit isConnectedChanged(connected);
}

NoConnectionDialog* NetworkService::dialog() const {
  // A closed dialog lives on until its deferred deletion, so a non-null pointer is not enough and
  // the navigator is asked too.
  return m_dialog && m_dialogNavigator && m_dialogNavigator->isShown(m_dialog) ? m_dialog.data() : nullptr;
}

void NetworkService::coverRootIfOffline(Navigator& root) {
  if (!m_isConnected) coverWithDialog(root);
}

void NetworkService::_showNoConnectionDialog() {
  if (Navigator* navigator = Navigator::instance()) coverWithDialog(*navigator);
}

void NetworkService::coverWithDialog(Navigator& navigator) {
  // An open dialog is not covered. The flag stays offline all the same, and no dialog is recorded
  // as this service's own.
  if (navigator.isDialogOnTop() || navigator.hasWindowDialog()) return;
  auto* shown = new NoConnectionDialog;
  connect(shown, &NoConnectionDialog::retryRequested, this,
          [this] { startDetached(_checkConnectionAndRetry(), QStringLiteral("connection retry")); });
  m_dialog = shown;
  m_dialogNavigator = &navigator;
  // The window's dialog, not the page's: a change of pages while offline
  // (the splash decision's, say) leaves it in place.
  navigator.openDialog(shown, {.barrierDismissible = false, .name = {}, .ownedByWindow = true});
}

void NetworkService::_hideNoConnectionDialog() {
  // Only the dialog this service opened is closed, and only its closing is
  // news: a dialog the user has open stays, and so does the user's screen.
  NoConnectionDialog* shown = dialog();
  if (!shown) return;
  Navigator* navigator = m_dialogNavigator;
  // Both fields are cleared before the removal, so code reacting to the stack change already gets
  // nullptr from dialog().
  m_dialog.clear();
  m_dialogNavigator.clear();
  navigator->remove(shown);
  showConnectionRestored(navigator);
}

QCoro::Task<> NetworkService::_checkConnectionAndRetry() {
  if (!_connectivity) co_return;
  QPointer<NetworkService> self(this);
  try {
    const platform::ConnectionKinds kinds = co_await _connectivity->checkConnectivity();
    if (self) _updateConnectionStatus(kinds);
  } catch (...) {
    // A check that throws changes neither the flag nor the dialog, so the user can press Retry
    // again.
    logLine(QStringLiteral(" Error checking connection: ") + currentFailureText());
  }
}
