#pragma once

// A conversation as a person meets it: the demo user signed in, the real
// start-up and root with its route table, the chat opened through "/user_chat"
// as the chat list opens it, against the fake backend's demo data, time on a
// manual clock. The steps are pointer and key input on the real widgets; what
// the hub hands out and every notice shown are recorded in their order.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "app/main/startup_fixture.h"
#include "chat/chat_app_bar_widget.h"
#include "chat/chat_detail_screen.h"
#include "chat/chat_detail_view.h"
#include "chat/input/chat_input_widget.h"
#include "conversation.h"
#include "demo_data.h"
#include "hub/chat_stream_service.h"
#include "lists/message_bubble_delegate.h"
#include "lists/message_list_model.h"
#include "lists/message_list_view.h"
#include "look/notice_kind.h"
#include "navigation/navigator.h"
#include "splash/splash_screen.h"
#include "support/conversation_setup.h"
#include "support/dialogs.h"
#include "support/qt_printers.h"
#include "support/shown_notice.h"
#include "widgets/custom_action_dialog.h"
#include "widgets/snack_bar_view.h"

// Records each notice as it comes up in a notice area.
class NoticeRecorder : public QObject {
 public:
  explicit NoticeRecorder(QList<Notice>& into) : m_into(into) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ChildPolished) {
      auto* view = qobject_cast<SnackBarView*>(static_cast<QChildEvent*>(event)->child());
      if (view && !m_seen.contains(view)) {
        m_seen.append(view);
        m_into.append({view->notice().message, view->notice().background});
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QList<Notice>& m_into;
  QList<QPointer<SnackBarView>> m_seen;
};

class ConversationJourney : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    me = backend().loadDemoData();
    priya = state().users.findByMobile(QString::fromLatin1(fake::kLongChatMobile))->id;
    conversation_setup::storeSession(*store, me, state().signIn(me));
    store->setBool(QStringLiteral("isLoggedIn"), true);
    store->setString(QStringLiteral("userFullName"), QStringLiteral("Aarav Sharma"));
    QObject::connect(&ChatStreamService::instance(), &ChatStreamService::stream, &m_hubWatch,
                     [this](const MessageList& list) { lists.append(list); });
    start();
    clock.advance(SplashScreen::startupDelay);
    ASSERT_TRUE(waitUntil([&] { return appRoutes() == QStringList{QStringLiteral("/home")}; }));
  }
  void TearDown() override {
    QObject::disconnect(&ChatStreamService::instance(), &ChatStreamService::stream, &m_hubWatch, nullptr);
    while (appNavigator() && appNavigator()->depth() > 1) appNavigator()->pop();
    QCoreApplication::processEvents();
    finishRequestsUnderWay();
    StartupTest::TearDown();
  }

  // Opens the chat with `partner` as the chat list does and lets its first
  // full load end.
  ChatDetailScreen* openChat(const QString& partner, const QString& title) {
    return openChat(conversation_setup::oneToOneChat(partner, title), QStringLiteral("/api/chat/messages/") + partner);
  }
  // The same for the group `groupId`, as its entry in the chat list opens it.
  ChatDetailScreen* openGroupChat(const QString& groupId, const QString& title) {
    const chatModel group{.chatId = groupId, .title = title, .chatType = QStringLiteral("GROUP")};
    return openChat(group, QStringLiteral("/api/group/messages/") + groupId);
  }
  ChatDetailScreen* openChat(const chatModel& chat, const QString& messagesPath) {
    appNavigator()->pushNamed(QStringLiteral("/user_chat"), {{QStringLiteral("chat"), QVariant::fromValue(chat)}});
    auto* screen = qobject_cast<ChatDetailScreen*>(appNavigator()->topPage());
    if (!screen) return nullptr;
    screen->installEventFilter(&m_recorder);
    m_chatPath = messagesPath;
    finishLoad(screen);
    return screen;
  }
  ChatDetailScreen* openLongChat() { return openChat(priya, QStringLiteral("Priya Patel")); }

  // The full loads of the open chat sent so far.
  int fullLoadsSent() {
    int count = 0;
    for (const fake::RecordedRequest& request : sentTo(m_chatPath))
      if (request.queryValue(QStringLiteral("limit")) == QLatin1String("200") &&
          request.queryValue(QStringLiteral("beforeMessageId")).isNull())
        ++count;
    return count;
  }
  // Lets the next full load end: it is sent, its 800 ms pass, its list is shown.
  void finishLoad(ChatDetailScreen* screen) {
    ASSERT_TRUE(waitUntil([&] { return fullLoadsSent() > m_loadsFinished; })) << "no full load was sent";
    ++m_loadsFinished;
    ASSERT_TRUE(conversation_setup::endLoad(screen, clock));
    settle();
  }
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
  }

  // --- the list

  static MessageListView* list(ChatDetailScreen* screen) { return screen->view()->list(); }
  // Brings the bubble of `messageId` into sight; the middle of its text.
  static QPoint textOf(ChatDetailScreen* screen, qint64 messageId) {
    MessageListView* view = list(screen);
    const QModelIndex index = view->model()->index(screen->listModel()->rowOf(messageId), 0);
    view->scrollTo(index, QAbstractItemView::PositionAtCenter);
    QCoreApplication::processEvents();
    const auto* bubbles = static_cast<MessageBubbleDelegate*>(view->itemDelegate());
    return bubbles->textRect(index, view->visualRect(index)).center();
  }
  void longPress(ChatDetailScreen* screen, qint64 messageId) {
    const QPoint at = textOf(screen, messageId);
    QTest::mousePress(list(screen)->viewport(), Qt::LeftButton, {}, at);
    clock.advance(MessageListView::kLongPress);
    QTest::mouseRelease(list(screen)->viewport(), Qt::LeftButton, {}, at);
    settle();
  }
  static void tap(ChatDetailScreen* screen, qint64 messageId) {
    QTest::mouseClick(list(screen)->viewport(), Qt::LeftButton, {}, textOf(screen, messageId));
    settle();
  }
  // Long-presses the first message, then taps the others.
  void select(ChatDetailScreen* screen, const QList<qint64>& ids) {
    longPress(screen, ids.front());
    for (qsizetype i = 1; i < ids.size(); ++i) tap(screen, ids[i]);
  }
  static void click(QWidget* widget) {
    QTest::mouseClick(widget, Qt::LeftButton);
    settle();
  }

  // The newest `count` plain texts of the chat sent by `sender`, oldest first.
  static QList<qint64> newestTexts(ChatDetailScreen* screen, const QString& sender, int count) {
    QList<qint64> ids;
    const MessageList& messages = screen->messages();
    for (auto it = messages.rbegin(); it != messages.rend() && ids.size() < count; ++it) {
      const messageModel& message = **it;
      if (message.senderId != sender || message.isDeleted.value_or(false) || !message.messageId ||
          message.messageType.value_or(QStringLiteral("TEXT")) != QLatin1String("TEXT"))
        continue;
      const QString text = message.messageText().value_or(QString());
      if (text.isEmpty() || text.size() > 60 || text.contains(u'\n') || text.contains(QLatin1String("http"))) continue;
      ids.prepend(*message.messageId);
    }
    return ids;
  }
  static MessagePtr find(ChatDetailScreen* screen, qint64 id) {
    for (const MessagePtr& message : screen->messages())
      if (message->messageId == id) return message;
    return nullptr;
  }
  static QString textOfMessage(ChatDetailScreen* screen, qint64 id) {
    const MessagePtr message = find(screen, id);
    return message ? message->messageText().value_or(QString()) : QString();
  }

  // --- the compose field and the dialogs

  static void typeAndSend(ChatDetailScreen* screen, const QString& text) {
    QPlainTextEdit* field = screen->view()->input()->field();
    field->setFocus();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
    settle();
  }
  static QString composeText(ChatDetailScreen* screen) { return screen->messageText()->toPlainText(); }

  // Confirms the question the conversation asked, after checking its words.
  void confirm(const QString& confirmText) {
    CustomActionDialog* dialog = awaitDialog<CustomActionDialog>(appNavigator());
    ASSERT_NE(dialog, nullptr) << "no question was asked";
    EXPECT_EQ(dialog->confirmButton()->text(), confirmText);
    click(dialog->confirmButton());
  }

  // The bodies sent to `path`, in order.
  QList<QByteArray> bodiesTo(const QString& path) {
    QList<QByteArray> bodies;
    for (const fake::RecordedRequest& request : sentTo(path)) bodies.append(request.body);
    return bodies;
  }
  QStringList queriesTo(const QString& path) {
    QStringList queries;
    for (const fake::RecordedRequest& request : sentTo(path)) queries.append(request.query);
    return queries;
  }
  bool noticed(const Notice& notice) const { return notices.contains(notice); }

  fake::Conversation& longChat() { return *state().messages.findDirect(me, priya); }

  // Forgets the lists heard so far, the ones still on their way included.
  void forgetLists() {
    conversation_setup::deliverPostedLists();
    lists.clear();
  }

  QString me;
  QString priya;
  QList<Notice> notices;     // every notice the open conversation showed
  QList<MessageList> lists;  // every list the hub handed out

 private:
  QObject m_hubWatch;
  NoticeRecorder m_recorder{notices};
  QString m_chatPath;
  int m_loadsFinished = 0;
};
