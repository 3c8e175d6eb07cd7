/*
 * Puts a device-information or push-token screen on a visible navigator and returns once its first
 * load has reported, so tests start from a settled screen. Signal spies are attached between
 * making a screen and pushing it, and they stay available for later waits on shares and reloads.
 * The selection helpers drive a text with real mouse events and read the result from the system
 * clipboard, which is separate from the fake one that the screens' own copy actions write to.
 */
#pragma once

// The device-information and push-token screens on a shown navigator with the
// fake platform facilities.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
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
#include "widgets/eliding_label.h"
#include "widgets/page_bar.h"
#include "widgets/wrapping_text.h"

using namespace std::chrono_literals;

class DeviceScreensTest : public SettingsScreenTest {
 protected:
  // A mouse selection from the first character to the last, copied.
  // Selects the whole of `text` with a drag of the mouse, as a person does.
  static void selectWithTheMouse(WrappingText* text) {
    // A fresh cursor stands at position 0, and cursorRect answers in viewport coordinates, which
    // is why the events go to the viewport.
    QTextCursor cursor(text->document());
    const QPoint start = text->cursorRect(cursor).center();
    cursor.movePosition(QTextCursor::End);
    const QPoint end = text->cursorRect(cursor).center() + QPoint(2, 0);
    QTest::mousePress(text->viewport(), Qt::LeftButton, {}, start);
    // A move has no button of its own but must carry the left one as held, or the text would not
    // take it for a drag.
    QMouseEvent drag(QEvent::MouseMove, end, text->viewport()->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(text->viewport(), &drag);
    QTest::mouseRelease(text->viewport(), Qt::LeftButton, {}, end);
  }
  static QString selectedAndCopied(WrappingText* text) {
    selectWithTheMouse(text);
    // Emptied first, so a copy that does nothing gives an empty string and not an older text.
    QGuiApplication::clipboard()->clear();
    text->copy();
    return QGuiApplication::clipboard()->text();
  }

  void openDeviceInfo(QSize size = {420, 800}) {
    navigator->resize(size);
    navigator->show();
    deviceInfo = new DeviceInfo;
    // The spies must exist before the push, or a signal sent during it would be missed and the
    // wait below would time out.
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
  // Guarded pointers: they turn null when a screen is destroyed, for instance after a test has
  // removed it from the navigator.
  QPointer<DeviceInfo> deviceInfo;
  QPointer<Notificationscreen> pushToken;
  std::unique_ptr<QSignalSpy> gathered;
  std::unique_ptr<QSignalSpy> shares;
  std::unique_ptr<QSignalSpy> tokenLoads;
};
