#pragma once

#include "platform/device_information.h"
#include "platform/platform_exception.h"

// Device facts the test chooses; either read can be made to fail.
class FakeDeviceInformation : public platform::DeviceInformation {
 public:
  platform::DeviceDetails details{QStringLiteral("0123456789abcdef0123456789abcdef"),
                                  QStringLiteral("test-computer"),
                                  QStringLiteral("Test Model 1"),
                                  QStringLiteral("tester"),
                                  QStringLiteral("Test OS"),
                                  QStringLiteral("1.0"),
                                  QStringLiteral("100"),
                                  8LL << 30,
                                  4};
  bool detailsFail = false;
  std::optional<QString> wifiAddress = QStringLiteral("192.168.7.20");
  bool wifiFails = false;

  QCoro::Task<platform::DeviceDetails> deviceDetails() override {
    if (detailsFail) throw platform::PlatformException(QStringLiteral("fake"), QStringLiteral("no device details"));
    platform::DeviceDetails copy = details;  // a member named in co_return would be moved out
    co_return copy;
  }
  QCoro::Task<std::optional<QString>> wifiIpv4Address() override {
    if (wifiFails) throw platform::PlatformException(QStringLiteral("fake"), QStringLiteral("no Wi-Fi query"));
    std::optional<QString> copy = wifiAddress;
    co_return copy;
  }
};
