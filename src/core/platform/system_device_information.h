#pragma once

#include "platform/device_information.h"

namespace platform {

// Device facts from the machine id, DMI, /etc/os-release, /proc/meminfo,
// QSysInfo, QStorageInfo and the network interfaces; no program is run.
class SystemDeviceInformation : public DeviceInformation {
 public:
  QCoro::Task<QString> machineId() override;
  QCoro::Task<DeviceDetails> deviceDetails() override;
  QCoro::Task<std::optional<QString>> wifiIpv4Address() override;
  QCoro::Task<ApplicationDetails> applicationDetails() override;
  QCoro::Task<std::optional<StorageFigures>> storageFigures() override;
  QCoro::Task<std::optional<MemoryFigures>> memoryFigures() override;
};

}  // namespace platform
