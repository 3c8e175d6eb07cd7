#pragma once

// The home screen as a person meets it: the demo user (about thirty chats,
// saved accounts, users to find) signs in through the real start-up and lands
// on "/home", whose conversations are the real conversation screen; time runs
// on a manual clock.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListView>
#include <QPlainTextEdit>
#include <QTest>

#include "app/journey/journey_fixture.h"
#include "chat/chat_app_bar_widget.h"
#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "chat/input/chat_input_widget.h"
#include "demo_data.h"
#include "home/chat_list_screen.h"
#include "home/responsive_chat_layout.h"
#include "lists/chat_list_model.h"
#include "lists/chat_list_view.h"
#include "look/theme_manager.h"
#include "support/dialogs.h"

class HomeJourney : public SignInJourney {
 protected:
  void TearDown() override {
    while (appNavigator() && appNavigator()->depth() > 1) appNavigator()->pop();
    QCoreApplication::processEvents();
    finishRequestsUnderWay();
    // The look a journey chose stays with this process's theme manager otherwise.
    awaitTask(ThemeManager::instance().resetToDefaults());
    SignInJourney::TearDown();
  }

  // The demo user signs in with the code the service sent, in a window of
  // `size`; returns once the first load of the chat list has ended.
  void signInToTheDemo(QSize size) {
    me = backend().loadDemoData();
    view.resize(size);
    ASSERT_TRUE(startOn(QStringLiteral("/login")));
    askForACode(kNumber, QStringLiteral("🇮🇳 India"));
    ASSERT_TRUE(waitUntil([this] { return appRoutes() == QStringList{QStringLiteral("/otp")}; }));
    enterTheSentCode(me);
    ASSERT_TRUE(listUntil([this] { return titles().size() > 20; })) << "the demo chats were not listed";
  }

  // The home page, wherever it stands on the stack.
  ResponsiveChatLayout* home() const {
    const QList<ResponsiveChatLayout*> found =
        appNavigator() ? appNavigator()->findChildren<ResponsiveChatLayout*>() : QList<ResponsiveChatLayout*>();
    return found.isEmpty() ? nullptr : found.front();
  }
  ChatListScreen* chatList() const { return home() ? home()->chatList() : nullptr; }

  // The titles of the rows, top to bottom.
  QStringList titles() const {
    QStringList shown;
    if (!chatList()) return shown;
    const ChatListModel* model = chatList()->chatListModel();
    for (int row = 0; row < model->rowCount(); ++row)
      shown.append(model->index(row).data(ChatListModel::TitleRole).toString());
    return shown;
  }
  QString rowText(int row, int role) const { return chatList()->chatListModel()->index(row).data(role).toString(); }

  // Lets the chat list's loads run (each lasts at least half a second) until `holds`.
  bool listUntil(const std::function<bool()>& holds) {
    for (int round = 0; round < 60; ++round) {
      if (chatList() && !chatList()->isLoading() && holds()) return true;
      clock.advance(std::chrono::milliseconds(500));
      waitUntil([&] { return chatList() && !chatList()->isLoading() && holds(); }, std::chrono::milliseconds(100));
    }
    return false;
  }

  // Scrolls to the row titled `title` and clicks it where no avatar is.
  void tapRow(const QString& title) {
    const int row = int(titles().indexOf(title));
    ASSERT_GE(row, 0) << "no row " << title.toStdString();
    ChatListView* rows = chatList()->listView();
    const QModelIndex index = chatList()->chatListModel()->index(row);
    rows->scrollTo(index);
    QCoreApplication::processEvents();
    const QRect rect = rows->visualRect(index);
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 40, rect.center().y()));
  }
  static void tapRowOf(QListView* list, int row) {
    const QModelIndex index = list->model()->index(row, 0);
    list->scrollTo(index);
    QCoreApplication::processEvents();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
  }
  static void tap(QWidget* widget) { sign_in_steps::tap(widget); }

  // The conversation pushed over the home page, once it is there.
  ChatDetailScreen* pushedConversation() const {
    ChatDetailScreen* screen = nullptr;
    waitUntil([&] { return (screen = qobject_cast<ChatDetailScreen*>(appNavigator()->topPage())) != nullptr; });
    return screen;
  }
  // Lets the conversation's first load end (each lasts 800 ms on the clock).
  bool conversationLoaded(ChatDetailScreen* screen) {
    for (int round = 0; round < 20 && screen->isLoading(); ++round) {
      clock.advance(std::chrono::milliseconds(500));
      waitUntil([&] { return !screen->isLoading(); }, std::chrono::milliseconds(100));
    }
    return !screen->isLoading();
  }
  static void typeAndSend(ChatDetailScreen* screen, const QString& text) {
    QPlainTextEdit* field = screen->view()->input()->field();
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    QCoreApplication::processEvents();
  }

  QString idOf(const char* mobileNo) {
    const fake::User* user = state().users.findByMobile(QString::fromLatin1(mobileNo));
    return user ? user->id : QString();
  }
  QStringList queriesTo(const QString& path) {
    QStringList queries;
    for (const fake::RecordedRequest& request : sentTo(path)) queries.append(request.query);
    return queries;
  }

  QString me;
};
