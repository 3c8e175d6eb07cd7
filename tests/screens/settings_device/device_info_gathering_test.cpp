// Gathering the device facts from the platform facilities.
#include "device_fixture.h"

#include "support/failure.h"

namespace {

// Runs the whole gathering against the fake platform facilities and compares the labelled rows it
// returns. Tests change the fakes first, then await getFullDeviceInfo with a function that
// supplies the window's metrics. Together they fix which failures cost only their own rows, which
// figures leave rows out, and which failures end the gathering with an exception.
QStringList labelsOf(const device_info_rules::InfoMap& info) {
  QStringList labels;
  for (const auto& row : info.rows()) labels.append(row.first);
  return labels;
}

// The size is in device-independent points: 1280 by 720 at a ratio of 1.5 is 1920 by 1080 pixels.
WindowMetrics hdWindow() { return {QSizeF(1280, 720), 1.5}; }

}  // namespace

TEST_F(DeviceScreensTest, AFullGatheringHasEveryRowInItsOrder) {
  const device_info_rules::InfoMap info = awaitTask(getFullDeviceInfo(hdWindow));
  // Comparing whole lists pins the order and also fails on an extra or a missing row.
  EXPECT_EQ(labelsOf(info), (QStringList{"Universal Device ID", "App Name",
                                         "App Version",         "App Build Number",
                                         "Package Name",        "Resolution (px)",
                                         "Resolution (dp)",     "Pixel Density (DPR)",
                                         "Computer Name",       "User Name",
                                         "System Memory (MB)",  "Total RAM",
                                         "OS Build Number",     "Number of Cores",
                                         "Product Name",        "Edition ID",
                                         "Total Storage",       "Used Storage",
                                         "Free Storage",        "Used RAM",
                                         "Available RAM",       "Screen Size (approx)",
                                         "Connection Type"}));
  const auto value = [&info](const char* label) { return info.value(QString::fromUtf8(label)); };
  EXPECT_EQ(value("Universal Device ID"), QStringLiteral("0123456789abcdef0123456789abcdef"));
  EXPECT_EQ(value("App Version"), QStringLiteral("1.0.0"));
  EXPECT_EQ(value("App Build Number"), QStringLiteral("1"));
  EXPECT_EQ(value("Package Name"), QStringLiteral("tavelo_chat"));
  EXPECT_EQ(value("Resolution (px)"), QStringLiteral("1920 \u00D7 1080"));
  EXPECT_EQ(value("Resolution (dp)"), QStringLiteral("1280 \u00D7 720"));
  EXPECT_EQ(value("Pixel Density (DPR)"), QStringLiteral("1.50"));
  // The diagonal of 1920 by 1080 is about 2203 pixels, which at 144 to the inch gives 15.3.
  EXPECT_EQ(value("Screen Size (approx)"), QStringLiteral("15.3 in"));
  // The same memory in two units: 8192 MB divided by 1024 is the 8.00 GB of the next row. Used and
  // available, 5.00 and 3.00, add up to it.
  EXPECT_EQ(value("System Memory (MB)"), QStringLiteral("8192"));
  EXPECT_EQ(value("Total RAM"), QStringLiteral("8.00 GB"));
  EXPECT_EQ(value("Total Storage"), QStringLiteral("100.00 GB"));
  EXPECT_EQ(value("Used Storage"), QStringLiteral("60.00 GB"));
  EXPECT_EQ(value("Free Storage"), QStringLiteral("40.00 GB"));
  EXPECT_EQ(value("Used RAM"), QStringLiteral("5.00 GB"));
  EXPECT_EQ(value("Available RAM"), QStringLiteral("3.00 GB"));
  EXPECT_EQ(value("Edition ID"), QStringLiteral("Workstation"));
  EXPECT_EQ(value("Connection Type"), QStringLiteral("WiFi"));
  // No program is run for any of it.
  EXPECT_TRUE(fakes.processRunner->calls.isEmpty());
}

TEST_F(DeviceScreensTest, WithoutAWindowSizeTheResolutionRowsAreMissing) {
  // Default metrics stand for a window that has no size yet. The pixel rows are dropped, while the
  // screen size stays and reads zero.
  const device_info_rules::InfoMap info = awaitTask(getFullDeviceInfo([] { return WindowMetrics{}; }));
  EXPECT_FALSE(info.contains(QStringLiteral("Resolution (px)")));
  EXPECT_FALSE(info.contains(QStringLiteral("Pixel Density (DPR)")));
  EXPECT_EQ(info.value(QStringLiteral("Screen Size (approx)")), QStringLiteral("0.0 in"));
}

TEST_F(DeviceScreensTest, StorageMemoryAndIdentifierFallBackToTheirOwnRows) {
  // First round: the storage and memory reads fail outright and the identifier is empty.
  fakes.deviceInformation->storageFails = true;
  fakes.deviceInformation->memoryFails = true;
  fakes.deviceInformation->machineIdentifier.clear();
  fakes.connectivity->kinds = {platform::ConnectionKind::Ethernet};
  device_info_rules::InfoMap info = awaitTask(getFullDeviceInfo(hdWindow));
  EXPECT_EQ(info.value(QStringLiteral("Universal Device ID")), QStringLiteral("Unavailable"));
  // A failed storage read keeps one row to say so, and the used figure goes.
  EXPECT_EQ(info.value(QStringLiteral("Total Storage")), QStringLiteral("Unavailable"));
  EXPECT_FALSE(info.contains(QStringLiteral("Used Storage")));
  EXPECT_FALSE(info.contains(QStringLiteral("Used RAM")));
  EXPECT_EQ(info.value(QStringLiteral("Connection Type")), QStringLiteral("Ethernet"));
  // A row from another read is still there, so these failures did not end the gathering.
  EXPECT_TRUE(info.contains(QStringLiteral("Computer Name")));

  // The failures are lifted first, so the second round tests what the reads return and not that
  // they throw.
  fakes.deviceInformation->storageFails = false;
  fakes.deviceInformation->memoryFails = false;
  // No figures without a failure: the total row is now absent, where the failed read above gave
  // "Unavailable".
  fakes.deviceInformation->storage.reset();
  fakes.deviceInformation->memory = platform::MemoryFigures{10, 20};  // more available than seen: not believed
  info = awaitTask(getFullDeviceInfo(hdWindow));
  EXPECT_FALSE(info.contains(QStringLiteral("Total Storage")));
  EXPECT_FALSE(info.contains(QStringLiteral("Available RAM")));
}

TEST_F(DeviceScreensTest, AFailingApplicationOrDeviceReadFailsTheWholeGathering) {
  fakes.deviceInformation->detailsFail = true;
  EXPECT_THROW(awaitTask(getFullDeviceInfo(hdWindow)), platform::PlatformException);
  // Lifted before the next read is made to fail, so the second exception can only come from the
  // application facts.
  fakes.deviceInformation->detailsFail = false;
  fakes.deviceInformation->applicationFails = true;
  EXPECT_THROW(awaitTask(getFullDeviceInfo(hdWindow)), platform::PlatformException);
}
