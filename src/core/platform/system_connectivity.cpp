/*
 * Turns Qt's network information into the application's connection kinds and signals a change only
 * when they differ from the last ones reported. Readings go through current(), which also answers
 * while no backend is loaded, so checkConnectivity() may be called before loadBackend(). After
 * loading, both backend signals lead to reportChange(), which compares with m_reported and updates
 * it.
 */
#include "platform/system_connectivity.h"

#include <QFileInfo>

#include "support/log.h"

namespace platform {
namespace {

bool systemBusPresent() {
  if (!qEnvironmentVariableIsEmpty("DBUS_SYSTEM_BUS_ADDRESS")) return true;
  for (const char* socket : {"/run/dbus/system_bus_socket", "/var/run/dbus/system_bus_socket"})
    if (QFileInfo::exists(QString::fromLatin1(socket))) return true;
  return false;
}

// A value already set in the environment is kept. The variable has to be in place before the
// plugin loads, since GIO reads it when picking its monitor.
bool loadGlibBackend() {
  // GIO's own NetworkManager monitor would try the system bus first.
  if (qEnvironmentVariableIsEmpty("GIO_USE_NETWORK_MONITOR")) qputenv("GIO_USE_NETWORK_MONITOR", "netlink");
  return QNetworkInformation::loadBackendByName(u"glib");
}

}  // namespace

SystemConnectivity::SystemConnectivity() : m_reported(current()) {}

void SystemConnectivity::loadBackend() {
  if (m_loadTried) return;
  // Set before the attempt, so a failed load is not repeated either.
  m_loadTried = true;
  const bool loaded = QNetworkInformation::instance() ||
                      (systemBusPresent() && QNetworkInformation::loadBackendByName(u"networkmanager")) ||
                      loadGlibBackend();
  if (!loaded) {
    logLine(QStringLiteral("⚠️ No network information backend could be loaded"));
    return;
  }
  QNetworkInformation* information = QNetworkInformation::instance();
  connect(information, &QNetworkInformation::reachabilityChanged, this, &SystemConnectivity::reportChange);
  connect(information, &QNetworkInformation::transportMediumChanged, this, &SystemConnectivity::reportChange);
  // The backend may already know more than the constructor did, and no signal would announce that:
  // an Ethernet assumed at construction can become Wifi here.
  reportChange();
}

QCoro::Task<ConnectionKinds> SystemConnectivity::checkConnectivity() { co_return current(); }

ConnectionKinds SystemConnectivity::kindsFor(QNetworkInformation::Reachability reachability,
                                             QNetworkInformation::TransportMedium medium) {
  using Reachability = QNetworkInformation::Reachability;
  using Medium = QNetworkInformation::TransportMedium;
  // Only a definite Disconnected counts as no connection; reachability limited to the local
  // network still yields the medium's kind.
  if (reachability == Reachability::Disconnected) return {ConnectionKind::None};
  switch (medium) {
    case Medium::WiFi: return {ConnectionKind::Wifi};
    case Medium::Cellular: return {ConnectionKind::Mobile};
    case Medium::Bluetooth: return {ConnectionKind::Bluetooth};
    default:
      // Some backends (glib) never tell the medium, and a backend may not tell
      // reachability either; neither is a lost connection, so count a wired link.
      return {ConnectionKind::Ethernet};
  }
}

ConnectionKinds SystemConnectivity::current() const {
  const QNetworkInformation* information = QNetworkInformation::instance();
  if (!information)
    return kindsFor(QNetworkInformation::Reachability::Unknown, QNetworkInformation::TransportMedium::Unknown);
  return kindsFor(information->reachability(), information->transportMedium());
}

void SystemConnectivity::reportChange() {
  const ConnectionKinds kinds = current();
  if (kinds == m_reported) return;
  m_reported = kinds;
  emit connectivityChanged(kinds);
}

}  // namespace platform
