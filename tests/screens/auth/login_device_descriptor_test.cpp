// How this computer describes itself at login, and its fallbacks.
#include <gtest/gtest.h>

#include "session/device_descriptor.h"
#include "support/await.h"
#include "support/fakes/fake_facilities.h"
#include "support/log_capture.h"

namespace {

// The fake facilities are registered anew for each test and the registry is emptied afterwards, so
// a fake set to fail does not reach the next test.
class DeviceDescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override { fakes = registerFakeFacilities(); }
  void TearDown() override { ServiceRegistry::instance().clear(); }

  // Holds pointers to the registered fakes, so changing one through it changes what the next read
  // sees.
  FakeFacilities fakes{};
};

TEST_F(DeviceDescriptorTest, TheFactsComeFromOneReadAndFallBackTogether) {
  const struct {
    const char* what;
    bool detailsFail;
    bool wifiFails;
    std::optional<QString> wifi;
    QStringList expected;  // id, name, model, type, address
    // Null means that nothing at all may be logged.
    const char* logged;
  } cases[] = {
      {"everything readable",
       false,
       false,
       QStringLiteral("10.0.0.7"),
       {"0123456789abcdef0123456789abcdef", "test-computer", "Test Model 1", "Desktop", "10.0.0.7"},
       nullptr},
      {"device record unreadable",
       true,
       false,
       QStringLiteral("10.0.0.7"),
       {"Unknown", "Unknown", "Unknown", "Desktop", "10.0.0.7"},
       "Error getting device info: PlatformException(fake, no device details)"},
      {"no Wi-Fi adapter",
       false,
       false,
       std::nullopt,
       {"0123456789abcdef0123456789abcdef", "test-computer", "Test Model 1", "Desktop", "192.168.1.1"},
       nullptr},
      {"empty Wi-Fi address",
       false,
       false,
       QString(),
       {"0123456789abcdef0123456789abcdef", "test-computer", "Test Model 1", "Desktop", "192.168.1.1"},
       nullptr},
      {"Wi-Fi query failing",
       false,
       true,
       QStringLiteral("10.0.0.7"),
       {"0123456789abcdef0123456789abcdef", "test-computer", "Test Model 1", "Desktop", "192.168.1.1"},
       "Error getting IP: PlatformException(fake, no Wi-Fi query)"},
  };
  // Copied before the loop so that every row starts from the same facts.
  const platform::DeviceDetails facts = fakes.deviceInformation->details;
  for (const auto& row : cases) {
    fakes.deviceInformation->details = facts;
    fakes.deviceInformation->detailsFail = row.detailsFail;
    fakes.deviceInformation->wifiFails = row.wifiFails;
    fakes.deviceInformation->wifiAddress = row.wifi;
    LogCapture log;
    const DeviceDescriptor device = awaitTask(DeviceDescriptor::read());
    EXPECT_EQ(
        (QStringList{device.deviceId, device.deviceName, device.deviceModel, device.deviceType, device.ipAddress}),
        row.expected)
        << row.what;
    // The whole list is compared, so a second line would fail as well as a wrong one.
    if (row.logged)
      EXPECT_EQ(log.lines(), QStringList{row.logged}) << row.what;
    else
      EXPECT_TRUE(log.lines().isEmpty()) << row.what;
  }
}

TEST_F(DeviceDescriptorTest, WithoutTheFacilityEveryFactFallsBack) {
  // Undoes the registration made in SetUp(), so the read finds no facility to ask. The fallbacks
  // are the same as for a facility that fails.
  ServiceRegistry::instance().clear();
  const DeviceDescriptor device = awaitTask(DeviceDescriptor::read());
  EXPECT_EQ(device.deviceId, "Unknown");
  EXPECT_EQ(device.deviceModel, "Unknown");
  EXPECT_EQ(device.ipAddress, "192.168.1.1");
}

TEST_F(DeviceDescriptorTest, ItsJsonKeepsTheMembersInOrder) {
  // deviceType is left unset on purpose: "Desktop" in the output shows that it is the default of a
  // new descriptor.
  DeviceDescriptor device;
  device.deviceId = QStringLiteral("id");
  device.deviceName = QStringLiteral("name");
  device.deviceModel = QStringLiteral("model");
  device.ipAddress = QStringLiteral("1.2.3.4");
  EXPECT_EQ(
      device.toJson().toJsonBytes(),
      R"({"deviceId":"id","deviceName":"name","deviceModel":"model","deviceType":"Desktop","ipAddress":"1.2.3.4"})");
  // The map is looked up by key and counted, since a QVariantMap sorts its keys and cannot show
  // the order of the members.
  EXPECT_EQ(device.toVariantMap().value(QStringLiteral("deviceType")), "Desktop");
  EXPECT_EQ(device.toVariantMap().size(), 5);
}

}  // namespace
