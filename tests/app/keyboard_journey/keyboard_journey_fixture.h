#pragma once

// The application met with the keyboard alone: the demo user signs in through
// the real start-up against the fake backend, and every step after is a key
// pressed where Qt would deliver it (the open menu, else the focused widget),
// never a click and never a focus set by the test. Where the user would press
// Tab until a control is focused, the journey does the same.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTest>

#include "app/home_journey/home_journey_fixture.h"
#include "auth/login_phone_field.h"
#include "auth/login_screen.h"
#include "auth/otp_card.h"
#include "auth/otp_screen.h"
#include "support/conversation_setup.h"

class KeyboardJourney : public HomeJourney {
 protected:
  void SetUp() override {
    HomeJourney::SetUp();
    // Keys reach a window only while it is the active one, shortcuts above all.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
  }

  // --- keys

  // Where a key pressed now goes: the open menu's focused row or the menu, else
  // the focused widget, else the window.
  QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget* focused = QApplication::focusWidget()) return focused;
    return &view;
  }
  void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(keyTarget(), key, modifiers);
    settleKeys();
  }
  // Types `text` key by key, each where the focus is when it is typed.
  void type(const QString& text) {
    for (const QChar character : text) {
      QTest::keyClicks(keyTarget(), QString(character));
      settleKeys();
    }
  }
  // The menu key as the window system hands it over: the keyboard's context
  // menu request to the focused widget, then the key itself.
  void pressMenuKey() {
    QWidget* target = keyTarget();
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), target->mapToGlobal(QPoint()));
    QCoreApplication::sendEvent(target, &request);
    press(Qt::Key_Menu);
  }
  static void settleKeys() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // Presses Tab until `target` has the focus, as a person looking for it
  // would; whether it got it.
  bool tabTo(QWidget* target, int limit = 60) {
    for (int round = 0; round < limit && !target->hasFocus(); ++round) press(Qt::Key_Tab);
    return target->hasFocus();
  }
  // Moves the current row of the focused `list` with the arrows until the
  // row's `role` is `value`; whether one was.
  bool arrowTo(QAbstractItemView* list, int role, const QString& value) {
    return arrowTo(list, [&](const QModelIndex& index) { return index.data(role).toString() == value; });
  }
  bool arrowTo(QAbstractItemView* list, const std::function<bool(const QModelIndex&)>& wanted) {
    if (!list->hasFocus()) return false;
    if (list->currentIndex().isValid() && wanted(list->currentIndex())) return true;
    press(Qt::Key_Home);
    for (int row = 0; row < list->model()->rowCount(); ++row) {
      if (list->currentIndex().isValid() && wanted(list->currentIndex())) return true;
      press(Qt::Key_Down);
    }
    return list->currentIndex().isValid() && wanted(list->currentIndex());
  }
  // In the open menu, Down until the entry `text` is the active one, then Enter.
  bool chooseInMenu(const QString& text) {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu && !waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }))
      return false;
    for (int round = 0; round < 2 * menu->actions().size() + 2; ++round) {
      if (menu->activeAction() && menu->activeAction()->text() == text) {
        press(Qt::Key_Return);
        return true;
      }
      press(Qt::Key_Down);
    }
    return false;
  }

  // --- signing in

  // The demo user signs in by keys alone in a window of `size`: the number
  // and Enter, then the code the service sent; returns once the chat list
  // has loaded.
  void signInByKeys(QSize size) {
    me = backend().loadDemoData();
    view.resize(size);
    ASSERT_TRUE(startOn(QStringLiteral("/login")));
    LoginScreen* login = shown<LoginScreen>();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(tabTo(login->phoneField()->edit())) << "Tab does not reach the number field";
    type(kNumber);
    press(Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/otp")}; }))
        << "Enter in the number field asked for no code";
    OtpScreen* otp = shown<OtpScreen>();
    ASSERT_NE(otp, nullptr);
    ASSERT_TRUE(tabTo(otp->card()->codeField())) << "Tab does not reach the code";
    type(state().codes.lastIssued(me));
    ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/home")}; }));
    ASSERT_TRUE(deviceRecordAnswered());
    ASSERT_TRUE(listUntil([this] { return titles().size() > 20; })) << "the demo chats were not listed";
  }

  // --- the conversation

  // Opens the chat titled `title` from the chat list with the arrows and Enter;
  // the conversation once its first load has ended.
  ChatDetailScreen* openFromTheList(const QString& title) {
    ChatListView* rows = chatList()->listView();
    if (!tabTo(rows) || !arrowTo(rows, ChatListModel::TitleRole, title)) return nullptr;
    press(Qt::Key_Return);
    ChatDetailScreen* screen = pushedConversation();
    if (!screen || !conversationLoaded(screen)) return nullptr;
    settleKeys();
    return screen;
  }
  // The texts sent to the service, in order.
  QStringList sentTexts() {
    QStringList texts;
    for (const fake::RecordedRequest& request : sentTo(QStringLiteral("/api/message/send-text")))
      texts.append(QJsonDocument::fromJson(request.body).object().value(QStringLiteral("messageText")).toString());
    return texts;
  }
  // The full loads of the messages at `path` sent so far.
  int fullLoadsOf(const QString& path) {
    int count = 0;
    for (const fake::RecordedRequest& request : sentTo(path))
      if (request.queryValue(QStringLiteral("limit")) == QLatin1String("200") &&
          request.queryValue(QStringLiteral("beforeMessageId")).isNull())
        ++count;
    return count;
  }
  // Lets the reload that a send or an edit starts end: once more than `before`
  // full loads of `path` went out, the last one's time passes.
  bool reloaded(ChatDetailScreen* screen, const QString& path, int before) {
    if (!waitUntil([&] { return fullLoadsOf(path) > before; })) return false;
    const bool ended = conversation_setup::endLoad(screen, clock);
    settleKeys();
    return ended;
  }
  static QPlainTextEdit* composeField(ChatDetailScreen* screen) { return screen->view()->input()->field(); }
  // The page on top, once it is a `Page`.
  template <typename Page>
  Page* pushed() {
    Page* page = nullptr;
    waitUntil([&] { return (page = qobject_cast<Page*>(appNavigator()->topPage())) != nullptr; });
    return page;
  }
};
