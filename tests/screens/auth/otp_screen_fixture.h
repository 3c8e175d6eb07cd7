#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>

#include "auth/otp_card.h"
#include "auth/otp_screen.h"
#include "config/app_config.h"
#include "navigation/navigator.h"
#include "sign_in_steps.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/manual_clock.h"
#include "widgets/code_field.h"
#include "widgets/progress_ring.h"

// The path of the one-time-code sign-in.
inline const QString kLoginPath = QStringLiteral("/api/auth/login/otp");

// The code screen against the fake backend: a registered user whose one-time
// code is "731905", the push core started as start-up starts it, the screen
// alone on the navigator's stack as "/otp", and time on a manual clock.
class OtpScreenTest : public ClientTest {
 protected:
  static constexpr const char* kCode = "731905";
  static constexpr const char* kPhone = "9876543210";

  void SetUp() override {
    ClientTest::SetUp();
    fake::User user;
    user.firstName = QStringLiteral("Asha");
    user.lastName = QStringLiteral("Rao");
    user.mobileNo = QString::fromLatin1(kPhone);
    user.countryCode = QStringLiteral("+91");
    userId = state().users.add(user).id;
    backend().setFixedCode(QString::fromLatin1(kCode));
    state().codes.issue(userId, QStringLiteral("ALL"), state().nowMs());
    // As start-up does before any screen shows.
    if (startsPushCore) awaitTask(fakes.pushMessaging->initializeApp(config::pushOptions()));
    navigator->show();
  }

  // The descriptor the login screen hands over.
  QVariantMap loginDescriptor() const {
    const platform::DeviceDetails& details = fakes.deviceInformation->details;
    return {{QStringLiteral("deviceId"), fakes.deviceInformation->machineIdentifier},
            {QStringLiteral("deviceName"), details.computerName},
            {QStringLiteral("deviceModel"), details.productName},
            {QStringLiteral("deviceType"), QStringLiteral("Desktop")},
            {QStringLiteral("ipAddress"), *fakes.deviceInformation->wifiAddress}};
  }

  // Opens the screen as the only route, "/otp".
  OtpScreen* open(const QVariantMap& deviceInfo) {
    QWidget* below = navigator->topPage();
    screen = new OtpScreen(QString::fromLatin1(kPhone), userId, deviceInfo);
    navigator->push(screen, QStringLiteral("/otp"));
    navigator->remove(below);
    QCoreApplication::processEvents();
    return screen;
  }
  OtpScreen* openFromLogin() { return open(loginDescriptor()); }

  OtpCard& card() const { return *screen->card(); }
  CodeField* cells() const { return card().codeField(); }
  void type(const char* text) { QTest::keyClicks(cells(), QString::fromLatin1(text)); }

  // The notice on screen now ("" for none).
  QString notice() const { return sign_in_steps::notice(navigator); }
  // Every notice from the one on screen on, each read while it is up.
  QStringList noticesInTurn() {
    QStringList shown;
    for (QString text = notice(); !text.isEmpty(); text = notice()) {
      shown.append(text);
      clock.advance(OtpScreen::kErrorShownFor);
    }
    return shown;
  }
  bool loading() const { return card().submitRing()->isVisibleTo(card().submitButton()); }
  bool waitForLoginToEnd() {
    return waitUntil([this] { return !navigator->isShown(screen) || !loading(); });
  }
  void tick(int seconds) {
    for (int i = 0; i < seconds; ++i) clock.advance(OtpScreen::kTick);
  }

  bool startsPushCore = true;  // false: as if start-up could not create the push app
  ManualClock clock{QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53, 589))};
  QString userId;
  OtpScreen* screen = nullptr;
};
