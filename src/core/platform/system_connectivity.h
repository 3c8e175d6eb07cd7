#pragma once

#include <QNetworkInformation>

#include "platform/connectivity.h"

namespace platform {

// Connectivity from Qt's network information backend. The backend costs a
// plugin, a library and a bus connection, so it is loaded by loadBackend(),
// which start-up calls once the first frame is out; until then the link
// counts as unknown (which is not a lost connection), and what the backend
// reports then is sent as a change.
class SystemConnectivity : public Connectivity {
  Q_OBJECT

 public:
  SystemConnectivity();
  QCoro::Task<ConnectionKinds> checkConnectivity() override;

  // Loads one backend: NetworkManager's where a system bus exists, else
  // glib's, told to watch the kernel's routes rather than look for a bus.
  // Later calls do nothing.
  void loadBackend();

  // The kinds one reachability and medium stand for.
  static ConnectionKinds kindsFor(QNetworkInformation::Reachability reachability,
                                  QNetworkInformation::TransportMedium medium);

 private:
  ConnectionKinds current() const;
  void reportChange();

  ConnectionKinds m_reported;
  bool m_loadTried = false;
};

}  // namespace platform
