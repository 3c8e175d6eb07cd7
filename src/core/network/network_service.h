#pragma once

#include <QObject>

#include "platform/connectivity.h"

// Watches the computer's network links and keeps the one flag the request
// pipeline reads before every request. It says when the links drop and when
// they return; the shell's presenter covers the screen meanwhile.
class NetworkService : public QObject {
  Q_OBJECT
 public:
  explicit NetworkService(platform::Connectivity* connectivity);
  ~NetworkService() override;

  // The registered instance, or nullptr.
  static NetworkService* to();
  // Registers `service` unless one is registered already (then it is discarded
  // unstarted); a newly registered service starts watching. Returns the
  // registered one.
  static NetworkService* registerService(std::unique_ptr<NetworkService> service);

  bool isConnected() const { return m_isConnected; }

  void onInit();
  void onClose();
  // Asks the links again, as the offline dialog's "Retry" does.
  QCoro::Task<> checkConnectionAndRetry();

 signals:
  void isConnectedChanged(bool connected);
  // The links dropped, or the watcher failed: the screen is to be covered.
  void connectionLost();
  // The links came back after being down.
  void connectionReturned();

 private:
  QCoro::Task<> initNetworkMonitoring();
  void updateConnectionStatus(const platform::ConnectionKinds& kinds);
  void setConnected(bool connected);

  platform::Connectivity* m_connectivity;
  bool m_isConnected = true;  // counts as online until the first report
  QMetaObject::Connection m_subscription;
  QMetaObject::Connection m_failureSubscription;
};
