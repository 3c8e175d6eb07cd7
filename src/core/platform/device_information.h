#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

namespace platform {

// What the computer tells about itself.
struct DeviceDetails {
  QString machineId;  // stable identifier of this computer
  QString computerName;
  QString productName;  // the machine's model, or the operating system's name when unknown
  QString userName;
  QString osName;
  QString osEdition;
  QString osBuild;
  qint64 memoryBytes = 0;
  int processorCount = 0;
};

// Device, operating-system and network facts. Failures throw PlatformException.
class DeviceInformation {
 public:
  virtual ~DeviceInformation() = default;
  virtual QCoro::Task<DeviceDetails> deviceDetails() = 0;
  // The IPv4 address of a wireless adapter; nullopt when there is none.
  virtual QCoro::Task<std::optional<QString>> wifiIpv4Address() = 0;
};

}  // namespace platform
