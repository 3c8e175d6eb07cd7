#pragma once

// A sign-in screen on a shown navigator against the fake backend, with the
// steps a person takes: typing, tapping, choosing a country, reading notices.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "constant/theme_manager.h"
#include "navigation/navigator.h"
#include "screen/auth/country_code_selector.h"
#include "screen/auth/country_picker.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/manual_clock.h"
#include "widgets/root_appearance.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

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

  static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

  static void type(QLineEdit* edit, const QString& text) {
    edit->setFocus();
    QTest::keyClicks(edit, text);
  }

  // The dialog of type `Dialog` shown on top of the navigator, or nullptr
  // (a closed one may linger until it is deleted, hidden).
  template <typename Dialog>
  Dialog* shownDialog() const {
    if (!navigator->isDialogOnTop()) return nullptr;
    for (Dialog* dialog : navigator->findChildren<Dialog*>())
      if (dialog->isVisible()) return dialog;
    return nullptr;
  }
  CountryPicker* picker() const { return shownDialog<CountryPicker>(); }

  // Taps the row of the open picker that shows `name`; returns once `selector` shows its code.
  void tapCountry(const QString& name, const CountryCodeSelector* selector) {
    CountryPicker* open = picker();
    ASSERT_NE(open, nullptr);
    const QList<QListWidgetItem*> rows = open->list()->findItems(name, Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1) << name.toStdString();
    open->list()->scrollToItem(rows.front());
    const QString code = rows.front()->data(Qt::UserRole).toString();
    QTest::mouseClick(open->list()->viewport(), Qt::LeftButton, {},
                      open->list()->visualItemRect(rows.front()).center());
    ASSERT_TRUE(waitUntil([&] { return !navigator->isDialogOnTop() && selector->code() == code; }));
  }

  // The notice on screen now, "" when none.
  QString notice() const {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(navigator)->current());
    return shown ? shown->notice().message : QString();
  }
  const SnackBarNotice* shownNotice() const {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(navigator)->current());
    return shown ? &shown->notice() : nullptr;
  }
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
