#pragma once

#include "platform/device_information.h"

namespace platform {

// Device facts from the machine id, DMI, QSysInfo and the network interfaces.
class SystemDeviceInformation : public DeviceInformation {
 public:
  QCoro::Task<DeviceDetails> deviceDetails() override;
  QCoro::Task<std::optional<QString>> wifiIpv4Address() override;
};

}  // namespace platform
