#pragma once

// The whole application as a person meets it: the real start-up sequence and
// root with its route table and splash decision, against the fake backend,
// time on a manual clock, and every preference write of the sign-in recorded
// in the order it happens.
#include <QCoreApplication>
#include <QLineEdit>

#include "app/main/startup_fixture.h"
#include "app/screen/auth/sign_in_steps.h"
#include "navigation/navigator.h"
#include "screen/auth/auth_preference_write.h"
#include "screen/auth/otp_card.h"
#include "screen/auth/otp_code_field.h"
#include "screen/auth/otp_screen.h"
#include "screen/splash/splash_screen.h"

class SignInJourney : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // The store seals its secrets with the key of the facilities start-up finds.
    store = awaitTask(PreferenceStore::reopenForTesting());
    auth_preferences::observeWritesForTesting([this](const QString& key) { writes.append(key); });
  }
  void TearDown() override {
    auth_preferences::observeWritesForTesting({});
    StartupTest::TearDown();
  }

  // Starts the application and lets the splash wait pass; true once the
  // decision has landed on `route` alone.
  bool startOn(const QString& route) {
    start();
    clock.advance(SplashScreen::startupDelay);
    return waitUntil([&] { return appRoutes() == QStringList{route}; });
  }

  // Ends the running application as a closed process would end it, and opens
  // the preference file again, as the next process will find it.
  void endTheProcess() {
    delete view.root();
    QCoreApplication::processEvents();
    store = awaitTask(PreferenceStore::reopenForTesting());
  }

  // The screen on top of the application's stack, as `Screen`.
  template <typename Screen>
  Screen* shown() const {
    return qobject_cast<Screen*>(appNavigator()->topPage());
  }

  // Types `code` into the code screen's cells, key by key.
  void typeCode(const QString& code) {
    OtpScreen* screen = shown<OtpScreen>();
    ASSERT_NE(screen, nullptr);
    QTest::keyClicks(screen->card()->codeField(), code);
  }

  // The device login record goes out without being awaited; a journey ends only once it is answered.
  bool deviceRecordAnswered() const {
    return waitUntil([this] { return log.anyContains(QStringLiteral("DeviceLoginLogout Response: ")); });
  }

  // A registered user of the backend.
  QString registerUser(const QString& mobileNo) {
    fake::User user;
    user.firstName = QStringLiteral("Asha");
    user.lastName = QStringLiteral("Rao");
    user.mobileNo = mobileNo;
    user.countryCode = QStringLiteral("+91");
    return state().users.add(user).id;
  }

  std::optional<QString> stored(const char* key) const { return store->getString(QString::fromLatin1(key)); }

  QStringList writes;  // keys, in the order the sign-in wrote them
};
