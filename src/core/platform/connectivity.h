#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QObject>

namespace platform {

enum class ConnectionKind { Mobile, Wifi, Ethernet, Vpn, Bluetooth, Other, None };
using ConnectionKinds = QList<ConnectionKind>;

// The kinds of network link the computer has, asked for or reported on change.
// A report of {None} means no link at all.
class Connectivity : public QObject {
  Q_OBJECT

 public:
  virtual QCoro::Task<ConnectionKinds> checkConnectivity() = 0;

 signals:
  // The kinds changed; sent only when they differ from the ones sent before.
  void connectivityChanged(const platform::ConnectionKinds& kinds);
  // The source of the reports failed.
  void connectivityFailed(const QString& error);
};

}  // namespace platform
