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

#include "look/theme_manager.h"
#include "screens/auth/sign_in_steps.h"
#include "settings/settings_question_dialog.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/settings_screen_test.h"

using namespace std::chrono_literals;

class SettingsTest : public SettingsScreenTest {
 protected:
  void SetUp() override {
    SettingsScreenTest::SetUp();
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
    if (ThemeManager::instance().fontScale() != 1.0) awaitTask(ThemeManager::instance().setFontScale(1.0));
    SettingsScreenTest::TearDown();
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

  SettingsQuestionDialog* question() { return shownDialog<SettingsQuestionDialog>(); }
  // Answers the question on screen: yes with the coloured answer, no with the refusal.
  void answer(bool yes) {
    ASSERT_TRUE(waitUntil([this] { return question() != nullptr; }));
    SettingsQuestionDialog* shown = question();
    tap(yes ? shown->answerButton() : shown->refusalButton());
  }

  bool signedOut() { return !store->getString(QStringLiteral("accessToken")).has_value(); }

  ManualClock clock;
  QString userId;
  LogCapture log;
};
