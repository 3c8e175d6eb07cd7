#pragma once

// The whole application as a person meets it: the real start-up sequence and
// root with its route table and splash decision, against the fake backend,
// time on a manual clock, and every preference write of the sign-in recorded
// in the order it happens.
#include <QCoreApplication>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/main/startup_fixture.h"
#include "auth/login_phone_field.h"
#include "auth/login_screen.h"
#include "auth/otp_card.h"
#include "auth/otp_screen.h"
#include "navigation/navigator.h"
#include "screens/auth/sign_in_steps.h"
#include "session/session_preferences.h"
#include "splash/splash_screen.h"
#include "widgets/busy_button.h"
#include "widgets/code_field.h"

// The mobile number the journeys sign in with.
inline const QString kNumber = QStringLiteral("9876543210");

class SignInJourney : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    // A file of the journey's own, sealed with the key of the facilities start-up finds.
    PreferenceStore::useFileForTesting(preferenceFile());
    store = awaitTask(PreferenceStore::reopenForTesting());
    session_preferences::observeWritesForTesting([this](const QString& key) { writes.append(key); });
  }
  void TearDown() override {
    session_preferences::observeWritesForTesting({});
    StartupTest::TearDown();
  }

  // Starts the application and lets the splash wait pass; true once the
  // decision has landed on `route` alone.
  bool startOn(const QString& route) {
    start();
    clock.advance(SplashScreen::startupDelay);
    return waitUntil([&] { return appRoutes() == QStringList{route}; });
  }

  // The preference file both processes of a journey use.
  QString preferenceFile() const { return m_folder.filePath(QStringLiteral("shared_preferences.json")); }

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

  // On the login screen: the number typed, a country picked, "Generate OTP" pressed.
  void askForACode(const QString& number, const QString& country) {
    LoginScreen* login = shown<LoginScreen>();
    ASSERT_NE(login, nullptr);
    sign_in_steps::type(login->phoneField()->edit(), number);
    sign_in_steps::tap(login->phoneField()->selector());
    sign_in_steps::tapCountry(appNavigator(), country, login->phoneField()->selector());
    sign_in_steps::tap(login->generateButton());
  }

  // From a start without session to "/home": a registered number, India, the code the service sent.
  void signInAs(const QString& number) {
    const QString userId = registerUser(number);
    ASSERT_TRUE(startOn(QStringLiteral("/login")));
    askForACode(number, QStringLiteral("🇮🇳 India"));
    ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/otp")}; }));
    enterTheSentCode(userId);
  }

  // Types the code the service sent to `userId` into the cells; returns once the
  // sixth character has signed in, "/home" stands alone and the device record is answered.
  void enterTheSentCode(const QString& userId, QString* typed = nullptr) {
    const QString code = state().codes.lastIssued(userId);
    ASSERT_EQ(code.size(), 6);
    if (typed) *typed = code;
    typeCode(code);
    ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/home")}; }));
    ASSERT_TRUE(deviceRecordAnswered());
  }

  // The body of the one code login sent.
  QByteArray onlyLoginBody() {
    const std::vector<fake::RecordedRequest> logins = sentTo(QStringLiteral("/api/auth/login/otp"));
    EXPECT_EQ(logins.size(), 1u);
    return logins.empty() ? QByteArray() : logins.front().body;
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

 private:
  QTemporaryDir m_folder;
};
