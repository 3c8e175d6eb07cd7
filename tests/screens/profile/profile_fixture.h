#pragma once

// The profile pages on a shown navigator against the fake backend, time on a
// manual clock, in the light theme unless a test asks for the dark one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "files/file_download.h"
#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "support/async.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/shown_notice.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

class ProfileTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    useTheme(false);
    userId = signIn();
    fake::User& own = *state().users.find(userId);
    own.email = QStringLiteral("asha.rao@example.com");
    own.birthDate = QStringLiteral("1990-02-14");
    own.about = QStringLiteral("Building chat apps");
    own.companyName = QStringLiteral("Tavelo Labs");
    own.designation = QStringLiteral("Engineer");
    navigator->resize(420, 800);
    navigator->show();
  }
  void TearDown() override {
    QCoreApplication::processEvents();
    useTheme(false);
    if (ThemeManager::instance().fontScale() != 1.0) awaitTask(ThemeManager::instance().setFontScale(1.0));
    finishRequestsUnderWay();
    ClientTest::TearDown();
  }

  static void useTheme(bool dark) {
    if (ThemeManager::instance().isDark() != dark) awaitTask(ThemeManager::instance().toggleTheme());
    RootAppearance::instance().apply(dark, ThemeManager::instance().fontScale());
  }

  // Another user, known to the backend.
  QString addUser(const QString& firstName, const QString& lastName, const QString& mobileNo) {
    fake::User user;
    user.firstName = firstName;
    user.lastName = lastName;
    user.mobileNo = mobileNo;
    user.countryCode = QStringLiteral("+91");
    user.email = firstName.toLower() + QStringLiteral("@example.com");
    user.about = QStringLiteral("Hello from ") + firstName;
    return state().users.add(user).id;
  }
  // A group of the signed-in user with `members`.
  QString addGroup(const QString& name, const QStringList& members) {
    return state().groups.create(name, userId, members, clock.now().toMSecsSinceEpoch()).id;
  }

  template <typename T>
  T* open(T* page) {
    navigator->push(page);
    EXPECT_TRUE(waitUntil([&] { return navigator->topPage() == page; }));
    return page;
  }
  // The notice on screen over the top page (or the navigator), as the user sees it.
  Notice notice() const {
    for (QWidget* area : {navigator->topPage(), static_cast<QWidget*>(navigator)}) {
      if (!area) continue;
      if (auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(area)->current()))
        return {shown->notice().message, shown->notice().background};
    }
    return {};
  }
  const SnackBarNotice* noticeShown() const {
    if (auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(navigator->topPage())->current()))
      return &shown->notice();
    return nullptr;
  }
  // Lets the notice on screen go, and with it the ones waiting behind it.
  void dismissNotices() {
    for (int round = 0; round < 10 && !notice().text.isEmpty(); ++round) {
      clock.advance(std::chrono::seconds(5));
      QTest::qWait(10);
    }
  }

  ManualClock clock;
  QString userId;
  LogCapture log;
};
