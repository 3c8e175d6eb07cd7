#pragma once

#include <QNetworkInformation>

#include "platform/connectivity.h"

namespace platform {

// Connectivity from Qt's network information backend, loaded for reachability.
class SystemConnectivity : public Connectivity {
  Q_OBJECT

 public:
  SystemConnectivity();
  QCoro::Task<ConnectionKinds> checkConnectivity() override;

  // The kinds one reachability and medium stand for.
  static ConnectionKinds kindsFor(QNetworkInformation::Reachability reachability,
                                  QNetworkInformation::TransportMedium medium);

 private:
  ConnectionKinds current() const;
  void reportChange();

  ConnectionKinds m_reported;
};

}  // namespace platform
