#pragma once

// The group screens on a shown navigator against the fake backend: users and
// groups put straight into the backend, the screens' notices and dialogs read
// back, time on a manual clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "hub/chat_stream_service.h"
#include "look/root_appearance.h"
#include "look/theme_manager.h"
#include "navigation/navigator.h"
#include "support/async.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "widgets/snack_bar.h"
#include "widgets/snack_bar_view.h"

using namespace std::chrono_literals;

class GroupTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    useTheme(false);
    userId = signIn();
    navigator->resize(420, 800);
    navigator->show();
  }
  void TearDown() override {
    QCoreApplication::processEvents();
    useTheme(false);
    if (ThemeManager::instance().fontScale() != 1.0) awaitTask(ThemeManager::instance().setFontScale(1.0));
    RootAppearance::instance().apply(false, 1.0);
    ClientTest::TearDown();
  }

  static void useTheme(bool dark) {
    if (ThemeManager::instance().isDark() != dark) awaitTask(ThemeManager::instance().toggleTheme());
    RootAppearance::instance().apply(dark, ThemeManager::instance().fontScale());
  }

  // A user of the backend; `chat` gives them a one-to-one chat with the signed-in user.
  QString addUser(const QString& firstName, const QString& mobileNo, bool chat = false,
                  const QString& picture = QString()) {
    fake::User user;
    user.firstName = firstName;
    user.lastName = QStringLiteral("Test");
    user.mobileNo = mobileNo;
    user.countryCode = QStringLiteral("+91");
    user.profileImage = picture;
    const QString id = state().users.add(user).id;
    if (chat) {
      fake::Message message;
      message.senderId = id;
      message.receiverId = userId;
      message.text = QStringLiteral("hello from ") + firstName;
      message.sentMs = clock.now().toMSecsSinceEpoch() - 60'000;
      state().messages.direct(userId, id);
      state().messages.append(message);
    }
    return id;
  }

  // A group of the signed-in user (an administrator when `admin`) and `others`.
  QString addGroup(const QString& name, const QStringList& others, bool admin = true) {
    const QString creator = admin ? userId : others.first();
    QStringList members = others;
    if (!admin) {
      members.removeAll(creator);
      members.append(userId);
    }
    return state().groups.create(name, creator, members, clock.now().toMSecsSinceEpoch()).id;
  }
  fake::Group* group(const QString& id) { return state().groups.find(id); }

  // The notice the page `page` shows now, "" for none.
  static QString noticeOn(QWidget* page) {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(page)->current());
    return shown ? shown->notice().message : QString();
  }
  static QColor noticeColourOn(QWidget* page) {
    auto* shown = qobject_cast<SnackBarView*>(SnackBarMessenger::of(page)->current());
    return shown ? shown->notice().background : QColor();
  }
  // Drops every notice, so the next one shows at once.
  static void clearNotices(QWidget* page) { SnackBarMessenger::of(page)->clear(); }

  template <typename Dialog>
  Dialog* shownDialog() const {
    if (!navigator->isDialogOnTop()) return nullptr;
    for (Dialog* dialog : navigator->findChildren<Dialog*>())
      if (dialog->isVisible()) return dialog;
    return nullptr;
  }
  template <typename Dialog>
  Dialog* awaitDialog() const {
    Dialog* found = nullptr;
    waitUntil([&] { return (found = shownDialog<Dialog>()) != nullptr; });
    return found;
  }
  static void tap(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

  ManualClock clock;
  QString userId;
  LogCapture log;
};
