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

#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "platform/preference_keys.h"
#include "screens/auth/sign_in_steps.h"
#include "settings/device/device_info.h"
#include "settings/device/device_info_gathering.h"
#include "settings/device/device_info_sheet.h"
#include "settings/device/long_press_watch.h"
#include "settings/device/notificationscreen.h"
#include "settings/device/share_options_sheet.h"
#include "support/async.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "widgets/elided_label.h"
#include "widgets/page_bar.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

using namespace std::chrono_literals;

class DeviceScreensTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    useTheme(false);
  }
  void TearDown() override {
    finishRequestsUnderWay();
    useTheme(false);
    ClientTest::TearDown();
  }

  static void useTheme(bool dark) {
    if (ThemeManager::instance().isDark() != dark) awaitTask(ThemeManager::instance().toggleTheme());
    RootAppearance::instance().apply(dark, ThemeManager::instance().fontScale());
  }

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

  QString noticeOn(QWidget* screen) const {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(screen)->current());
    return shown ? shown->notice().message : QString();
  }
  QColor noticeColourOn(QWidget* screen) const {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(screen)->current());
    return shown ? shown->notice().background : QColor();
  }

  template <typename Dialog>
  Dialog* shownDialog() const {
    return sign_in_steps::shownDialog<Dialog>(navigator);
  }
  static void tap(QWidget* widget) { sign_in_steps::tap(widget); }

  LogCapture log;
  QPointer<DeviceInfo> deviceInfo;
  QPointer<Notificationscreen> pushToken;
  std::unique_ptr<QSignalSpy> gathered;
  std::unique_ptr<QSignalSpy> shares;
  std::unique_ptr<QSignalSpy> tokenLoads;
};
