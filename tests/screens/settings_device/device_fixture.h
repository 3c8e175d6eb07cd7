#pragma once

// The device-information and push-token screens on a shown navigator with the
// fake platform facilities.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "platform/preference_keys.h"
#include "settings/device/device_info.h"
#include "settings/device/device_info_gathering.h"
#include "settings/device/device_info_sheet.h"
#include "settings/device/long_press_watch.h"
#include "settings/device/notificationscreen.h"
#include "settings/device/share_options_sheet.h"
#include "support/async.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/settings_screen_test.h"
#include "widgets/elided_label.h"
#include "widgets/page_bar.h"

using namespace std::chrono_literals;

class DeviceScreensTest : public SettingsScreenTest {
 protected:
  void openDeviceInfo(QSize size = {420, 800}) {
    navigator->resize(size);
    navigator->show();
    deviceInfo = new DeviceInfo;
    gathered = std::make_unique<QSignalSpy>(deviceInfo.data(), &DeviceInfo::gatheringFinished);
    shares = std::make_unique<QSignalSpy>(deviceInfo.data(), &DeviceInfo::shareFinished);
    navigator->push(deviceInfo, QStringLiteral("/deviceinfo"));
    ASSERT_TRUE(waitUntil([this] { return gathered->count() >= 1; }));
  }

  void openNotification(QSize size = {420, 800}) {
    navigator->resize(size);
    navigator->show();
    pushToken = new Notificationscreen;
    tokenLoads = std::make_unique<QSignalSpy>(pushToken.data(), &Notificationscreen::loadFinished);
    navigator->push(pushToken, QStringLiteral("/notification"));
    ASSERT_TRUE(waitUntil([this] { return tokenLoads->count() >= 1; }));
  }

  LogCapture log;
  QPointer<DeviceInfo> deviceInfo;
  QPointer<Notificationscreen> pushToken;
  std::unique_ptr<QSignalSpy> gathered;
  std::unique_ptr<QSignalSpy> shares;
  std::unique_ptr<QSignalSpy> tokenLoads;
};
