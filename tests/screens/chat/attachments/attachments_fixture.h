#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QSignalSpy>

#include "chat/attachments/conversation_hooks.h"
#include "hub/chat_stream_service.h"
#include "navigation/page.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/conversation_setup.h"

// A signed-in user in a one-to-one conversation with a second user, whose
// screen is a plain page on the navigator; the hooks record what the flows
// ask of the conversation.
class AttachmentsTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    me = signIn();
    other = conversation_setup::addPartner(state());
    store->setString(QStringLiteral("userFullName"), QStringLiteral("Asha Rao"));
    hub().setMessages({}, other, ChatType::USER);
    // The list the hub emits for that comes before anything a test does.
    conversation_setup::deliverPostedLists();
    QObject::connect(&hub(), &ChatStreamService::stream, &hub(),
                     [this](const MessageList& list) { lists.append(list); });
    screen = new Page;
    navigator->push(screen, QStringLiteral("/user_chat"));
  }
  void TearDown() override {
    QObject::disconnect(&hub(), &ChatStreamService::stream, &hub(), nullptr);
    hub().setChatId(std::nullopt);
    hub().setMessages({});
    ClientTest::TearDown();
  }

  static ChatStreamService& hub() { return ChatStreamService::instance(); }

  // Forgets the lists heard so far, the ones still on their way included.
  void forgetLists() {
    conversation_setup::deliverPostedLists();
    lists.clear();
  }

  ConversationHooks hooks() {
    ConversationHooks hooks;
    hooks.chat = conversation_setup::oneToOneChat(other);
    hooks.chatType = ChatType::USER;
    hooks.screen = screen;
    hooks.hub = &hub();
    hooks.showNotice = [this](const QString& text, NoticeKind kind) { notices.append({text, kind}); };
    hooks.replyingTo = [this] { return replyingTo; };
    hooks.cancelReply = [this] {
      ++replyCancels;
      replyingTo.reset();
    };
    hooks.composeText = [this] { return compose; };
    hooks.setComposeText = [this](const QString& text) { compose = text; };
    hooks.loadMessages = [this] {
      ++loads;
      return []() -> QCoro::Task<> { co_return; }();
    };
    hooks.findMessage = [this](qint64 id) { return finder ? finder(id) : std::nullopt; };
    hooks.onMessageSent = [this] { ++messagesSent; };
    return hooks;
  }

  QStringList noticeTexts() const {
    QStringList texts;
    for (const auto& notice : notices) texts.append(notice.first);
    return texts;
  }
  bool noticed(const QString& text, NoticeKind kind) const { return notices.contains(std::pair{text, kind}); }

  // Keeps `bytes` on the backend as a chat file; its server path.
  QString serveFile(const QString& name, const QByteArray& bytes,
                    const QString& mime = QStringLiteral("application/pdf")) {
    return state().files.add(QStringLiteral("chat"), name, mime, bytes);
  }

  QString me;
  QString other;
  Page* screen = nullptr;
  QList<std::pair<QString, NoticeKind>> notices;
  QList<MessageList> lists;
  QString compose;
  std::optional<messageModel> replyingTo;
  std::function<std::optional<messageModel>(qint64)> finder;
  int replyCancels = 0;
  int loads = 0;
  int messagesSent = 0;
};
