#include "shell/no_connection_presenter.h"

#include "navigation/navigator.h"
#include "network/network_service.h"
#include "shell/no_connection_dialog.h"
#include "support/async.h"

NoConnectionPresenter* NoConnectionPresenter::attach() {
  NetworkService* network = NetworkService::to();
  if (!network) return nullptr;
  if (NoConnectionPresenter* present = instance()) return present;
  return new NoConnectionPresenter(*network);
}

NoConnectionPresenter* NoConnectionPresenter::instance() {
  NetworkService* network = NetworkService::to();
  return network ? network->findChild<NoConnectionPresenter*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

NoConnectionPresenter::NoConnectionPresenter(NetworkService& network) : QObject(&network), m_network(network) {
  connect(&network, &NetworkService::connectionLost, this, &NoConnectionPresenter::showNoConnectionDialog);
  connect(&network, &NetworkService::connectionReturned, this, &NoConnectionPresenter::hideNoConnectionDialog);
}

NoConnectionDialog* NoConnectionPresenter::dialog() const {
  return m_dialog && m_dialogNavigator && m_dialogNavigator->isShown(m_dialog) ? m_dialog.data() : nullptr;
}

void NoConnectionPresenter::coverRootIfOffline(Navigator& root) {
  if (!m_network.isConnected()) coverWithDialog(root);
}

void NoConnectionPresenter::showNoConnectionDialog() {
  if (Navigator* navigator = Navigator::instance()) coverWithDialog(*navigator);
}

void NoConnectionPresenter::coverWithDialog(Navigator& navigator) {
  if (navigator.isDialogOnTop() || navigator.hasWindowDialog()) return;
  auto* shown = new NoConnectionDialog;
  connect(shown, &NoConnectionDialog::retryRequested, this,
          [this] { startDetached(m_network.checkConnectionAndRetry(), QStringLiteral("connection retry")); });
  m_dialog = shown;
  m_dialogNavigator = &navigator;
  // The window's dialog, not the page's: a change of pages while offline
  // (the splash decision's, say) leaves it in place.
  navigator.openDialog(shown, {.barrierDismissible = false, .name = {}, .ownedByWindow = true});
}

void NoConnectionPresenter::hideNoConnectionDialog() {
  // Only the dialog this presenter opened is closed, and only its closing is
  // news: a dialog the user has open stays, and so does the user's screen.
  NoConnectionDialog* shown = dialog();
  if (!shown) return;
  Navigator* navigator = m_dialogNavigator;
  m_dialog.clear();
  m_dialogNavigator.clear();
  navigator->remove(shown);
  showConnectionRestored(navigator);
}
