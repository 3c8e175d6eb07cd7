#pragma once

#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QSizeF>
#include <QString>

// The one sign-out every path runs (the chat list's logout, logging out this
// device or all devices, the deletion request): the screen's own service call
// if it has one, the device logout record, removal of the stored push token,
// and the end of the session by the session keeper, which announces it
// (`TokenManager::sessionEnded`; the shell then leads to "/login"). A step
// that fails is logged and the next one still runs, so a service that is down
// can never keep a user signed in on this computer.
class SignOut {
 public:
  SignOut() = delete;

  // The device the logout record is sent for, and the window it is shown in.
  struct Device {
    QString deviceId;
    QString deviceType;  // as stored; the record joins it to this client's identifier
    QSizeF windowSize;

    // This computer as the preference store knows it ("Unknown" for what is not stored).
    static Device stored(QSizeF windowSize);
  };

  using ServiceCall = std::function<QCoro::Task<>()>;

  // Whether the sign-out waits for the logout record's answer, or only starts
  // it and goes on (the record then ends on its own, logging a failure).
  enum class Record { Awaited, Started };

  // Runs every step in order; never raises. Without a device (no session of
  // the list is this computer's) no logout record is sent.
  static QCoro::Task<> run(std::optional<Device> device, ServiceCall serviceCall = {}, Record record = Record::Awaited);
};
