#pragma once

#include <QObject>
#include <QPointer>

#include "platform/connectivity.h"

class QWidget;

// Watches the computer's network links and keeps the one flag the request
// pipeline reads before every request. When the links drop it covers the
// screen with a blocking dialog; when they return it closes that dialog and
// shows "Connection Restored".
class NetworkService : public QObject {
  Q_OBJECT
 public:
  explicit NetworkService(platform::Connectivity* connectivity);
  ~NetworkService() override;

  // The registered instance, or nullptr.
  static NetworkService* to();
  // Registers `service` unless one is registered already (then it is discarded
  // unstarted); a newly registered service starts watching.
  static void registerService(std::unique_ptr<NetworkService> service);

  bool isConnected() const { return m_isConnected; }

  void onInit();
  void onClose();

 signals:
  void isConnectedChanged(bool connected);

 private:
  QCoro::Task<> _initNetworkMonitoring();
  void _updateConnectionStatus(const platform::ConnectionKinds& kinds);
  void _showNoConnectionDialog();
  void _hideNoConnectionDialog();
  QCoro::Task<> _checkConnectionAndRetry();

  platform::Connectivity* _connectivity;
  bool m_isConnected = true;  // counts as online until the first report
  QMetaObject::Connection _subscription;
  QMetaObject::Connection m_failureSubscription;
  QPointer<QWidget> m_dialog;  // the dialog this service opened, while it is open
};
