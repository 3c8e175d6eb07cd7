/*
 * Answers questions about the device from public fields that a test can change between reads. Each
 * read returns a task that is already finished, holding either a copy of its field or a
 * PlatformException. The fields are looked at when the read is called, so a change shows in the
 * next read and not in one already made. Where a value has a failure flag, the flag wins over the
 * value.
 */
#pragma once

#include "platform/device_information.h"
#include "platform/platform_exception.h"

// Device facts the test chooses; each read can be made to fail. An empty
// machine id fails as the real source fails for an empty /etc/machine-id.
class FakeDeviceInformation : public platform::DeviceInformation {
 public:
  QString machineIdentifier = QStringLiteral("0123456789abcdef0123456789abcdef");
  platform::DeviceDetails details{QStringLiteral("test-computer"),
                                  QStringLiteral("Test Model 1"),
                                  QStringLiteral("tester"),
                                  QStringLiteral("Test OS"),
                                  QStringLiteral("1.0"),
                                  QStringLiteral("100"),
                                  8LL << 30,
                                  4,
                                  QStringLiteral("Workstation")};
  platform::ApplicationDetails application{QStringLiteral("Tavelo Chat"), QStringLiteral("tavelo_chat"),
                                           QStringLiteral("1.0.0+1")};
  bool applicationFails = false;
  // Used 60 GiB, free 40 GiB.
  std::optional<platform::StorageFigures> storage = platform::StorageFigures{60LL << 30, 40LL << 30};
  bool storageFails = false;
  // 8 GiB seen, 3 GiB available.
  std::optional<platform::MemoryFigures> memory = platform::MemoryFigures{8LL << 20, 3LL << 20};
  bool memoryFails = false;
  bool detailsFail = false;
  // Without a value, the read succeeds and reports no address, which is a different case from
  // wifiFails.
  std::optional<QString> wifiAddress = QStringLiteral("192.168.7.20");
  bool wifiFails = false;

  QCoro::Task<QString> machineId() override {
    if (machineIdentifier.isEmpty())
      throw platform::PlatformException(QStringLiteral("no-machine-id"),
                                        QStringLiteral("This computer has no machine id"));
    QString copy = machineIdentifier;
    co_return copy;
  }
  QCoro::Task<platform::DeviceDetails> deviceDetails() override {
    // Since this is a coroutine, the exception is held in the task and comes out at the caller's
    // co_await.
    if (detailsFail) throw platform::PlatformException(QStringLiteral("fake"), QStringLiteral("no device details"));
    platform::DeviceDetails copy = details;  // a member named in co_return would be moved out
    co_return copy;
  }
  QCoro::Task<std::optional<QString>> wifiIpv4Address() override {
    if (wifiFails) throw platform::PlatformException(QStringLiteral("fake"), QStringLiteral("no Wi-Fi query"));
    std::optional<QString> copy = wifiAddress;
    co_return copy;
  }
  QCoro::Task<platform::ApplicationDetails> applicationDetails() override {
    if (applicationFails) throw platform::PlatformException(QStringLiteral("fake"), QStringLiteral("no application"));
    platform::ApplicationDetails copy = application;
    co_return copy;
  }
  // Counts bytes: 60LL << 30 is 64,424,509,440, which is 60 GiB and more than 32 bits can hold,
  // hence the LL.
  QCoro::Task<std::optional<platform::StorageFigures>> storageFigures() override {
    if (storageFails) throw platform::PlatformException(QStringLiteral("fake"), QStringLiteral("no storage"));
    std::optional<platform::StorageFigures> copy = storage;
    co_return copy;
  }
  // Counts KiB, unlike storageFigures(): 8LL << 20 is 8,388,608 KiB, which is 8 GiB. Shifting by
  // 30 here would report 8 TiB.
  QCoro::Task<std::optional<platform::MemoryFigures>> memoryFigures() override {
    if (memoryFails) throw platform::PlatformException(QStringLiteral("fake"), QStringLiteral("no memory"));
    std::optional<platform::MemoryFigures> copy = memory;
    co_return copy;
  }
};
