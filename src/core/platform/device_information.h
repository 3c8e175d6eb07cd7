#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QString>

namespace platform {

// What the computer tells about itself.
struct DeviceDetails {
  QString computerName;
  QString productName;  // the machine's model, or the operating system's name when unknown
  QString userName;
  QString osName;
  QString osEdition;
  QString osBuild;
  qint64 memoryBytes = 0;
  int processorCount = 0;
  QString osVariant;  // the distribution's edition ("Workstation"), empty when it names none
};

// What this application says of itself.
struct ApplicationDetails {
  QString name;
  QString internalName;    // the program's file name
  QString productVersion;  // "1.2.3", or "1.2.3+45" with a build number
};

// The disk the operating system runs from.
struct StorageFigures {
  qint64 usedBytes = 0;
  qint64 freeBytes = 0;
};

// The memory the system sees, in KiB.
struct MemoryFigures {
  qint64 totalKiB = 0;
  qint64 availableKiB = 0;
};

// Device, operating-system and network facts. Failures throw PlatformException.
class DeviceInformation {
 public:
  virtual ~DeviceInformation() = default;
  // The stable identifier of this computer; throws PlatformException
  // "no-machine-id" when it has none (an empty /etc/machine-id), which fails
  // nothing but this one fact.
  virtual QCoro::Task<QString> machineId() = 0;
  virtual QCoro::Task<DeviceDetails> deviceDetails() = 0;
  // The IPv4 address of a wireless adapter; nullopt when there is none.
  virtual QCoro::Task<std::optional<QString>> wifiIpv4Address() = 0;
  virtual QCoro::Task<ApplicationDetails> applicationDetails() = 0;
  // nullopt when the system answers without figures.
  virtual QCoro::Task<std::optional<StorageFigures>> storageFigures() = 0;
  virtual QCoro::Task<std::optional<MemoryFigures>> memoryFigures() = 0;
};

}  // namespace platform
