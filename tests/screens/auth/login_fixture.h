#pragma once

// A sign-in screen on a shown navigator against the fake backend, with the
// steps a person takes: typing, tapping, choosing a country, reading notices.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>

#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "sign_in_steps.h"
#include "support/client_test.h"
#include "support/manual_clock.h"

// Time stands still unless a test moves it: notices and time limits wait on
// this clock, so nothing is left pending when a test ends.
class SignInScreenTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    useTheme(false);
    navigator->addRoute(QStringLiteral("/privacy-policy"),
                        [](const QVariantMap&) { return new QLabel(QStringLiteral("/privacy-policy")); });
    navigator->resize(800, 900);
    navigator->show();
  }
  void TearDown() override {
    // A dialog closed last hands its result over in the next turn of the event
    // loop; the screen's waiting step ends there instead of outliving the test.
    QCoreApplication::processEvents();
    useTheme(false);
    ClientTest::TearDown();
  }

  // The theme as the root would apply it: the manager's mode and the look.
  static void useTheme(bool dark) {
    if (ThemeManager::instance().isDark() != dark) awaitTask(ThemeManager::instance().toggleTheme());
    RootAppearance::instance().apply(dark, 1.0);
  }

  template <typename Screen>
  Screen* open(Screen* screen, const QString& route) {
    navigator->push(screen, route);
    return screen;
  }

  static void tap(QWidget* widget) { sign_in_steps::tap(widget); }
  static void type(QLineEdit* edit, const QString& text) { sign_in_steps::type(edit, text); }

  template <typename Dialog>
  Dialog* shownDialog() const {
    return sign_in_steps::shownDialog<Dialog>(navigator);
  }
  CountryPicker* picker() const { return shownDialog<CountryPicker>(); }
  void tapCountry(const QString& name, const CountryCodeSelector* selector) {
    sign_in_steps::tapCountry(navigator, name, selector);
  }
  QString notice() const { return sign_in_steps::notice(navigator); }
  const SnackBarNotice* shownNotice() const { return sign_in_steps::shownNotice(navigator); }
  // Every notice shown, in turn: the one on screen and those waiting for it.
  QStringList notices() const {
    QStringList texts;
    SnackBarMessenger* messenger = SnackBarMessenger::of(navigator);
    while (!notice().isEmpty()) {
      texts.append(notice());
      messenger->removeCurrent();
    }
    return texts;
  }

  // A registered user of the backend.
  fake::User& registerUser(const QString& mobileNo, const QString& firstName = QStringLiteral("Asha"),
                           const QString& lastName = QStringLiteral("Rao")) {
    fake::User user;
    user.firstName = firstName;
    user.lastName = lastName;
    user.mobileNo = mobileNo;
    user.countryCode = QStringLiteral("+91");
    return state().users.add(user);
  }

  ManualClock clock;

  // The keys the store holds, sorted.
  QStringList storedKeys() const {
    QStringList keys = store->keys();
    keys.sort();
    return keys;
  }
};
