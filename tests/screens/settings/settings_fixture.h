#pragma once

// A settings screen on a shown navigator against the fake backend, signed in
// as a user with a phone number and an e-mail address, time on a manual clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "screens/auth/sign_in_steps.h"
#include "settings/settings_question_dialog.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/shown_notice.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

using namespace std::chrono_literals;

class SettingsTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    useTheme(false);
    userId = signIn();
    fake::User* user = state().users.find(userId);
    user->email = QStringLiteral("asha@example.com");
    user->about = QStringLiteral("Reading in the sun");
    store->setString(QStringLiteral("phoneNumber"), QStringLiteral("9876543210"));
    store->setString(QStringLiteral("countryCode"), QStringLiteral("+91"));
  }
  void TearDown() override {
    QCoreApplication::processEvents();
    finishRequestsUnderWay();
    useTheme(false);
    if (ThemeManager::instance().fontScale() != 1.0) awaitTask(ThemeManager::instance().setFontScale(1.0));
    ClientTest::TearDown();
  }

  static void useTheme(bool dark) {
    if (ThemeManager::instance().isDark() != dark) awaitTask(ThemeManager::instance().toggleTheme());
    RootAppearance::instance().apply(dark, ThemeManager::instance().fontScale());
  }

  // Shows `screen` as the page of `route` above a first page, in a window of `size`.
  template <typename Screen>
  Screen* open(Screen* screen, const QString& route, QSize size = {420, 800}) {
    navigator->resize(size);
    navigator->show();
    if (navigator->depth() == 0) navigator->pushNamed(QStringLiteral("/home"));
    navigator->push(screen, route);
    QCoreApplication::processEvents();
    return screen;
  }

  // The answer the backend gives `path` next time.
  void answerOnce(const QString& path, const QJsonObject& answer, int status = 200) {
    backend().injectFault(path, fake::Fault::answer(status, QJsonDocument(answer).toJson(QJsonDocument::Compact)));
  }

  QString notice() { return sign_in_steps::notice(navigator); }
  std::optional<Notice> shownNotice() {
    const SnackBarNotice* shown = sign_in_steps::shownNotice(navigator);
    if (!shown) return std::nullopt;
    return Notice{shown->message, shown->background};
  }
  // Lets the notice on screen go, so the next one shows.
  void dismissNotice() { SnackBarMessenger::of(navigator)->removeCurrent(); }

  SettingsQuestionDialog* question() { return sign_in_steps::shownDialog<SettingsQuestionDialog>(navigator); }
  // Answers the question on screen: yes with the coloured answer, no with the refusal.
  void answer(bool yes) {
    ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
    SettingsQuestionDialog* shown = question();
    tap(yes ? shown->answerButton() : shown->refusalButton());
  }

  static void tap(QWidget* widget) { sign_in_steps::tap(widget); }
  bool signedOut() { return !store->getString(QStringLiteral("accessToken")).has_value(); }

  ManualClock clock;
  QString userId;
  LogCapture log;
};
