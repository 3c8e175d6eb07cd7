#pragma once

// A signed-in user with chats to forward to, a stand-in for the open
// conversation on the navigator, and the hooks of the forward flow recorded.
#include <gtest/gtest.h>

#include <memory>

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QTest>

#include "chat/forward/forward_to_screen.h"
#include "chat/forward/message_forwarding.h"
#include "hub/chat_stream_service.h"
#include "support/await.h"
#include "support/client_test.h"
#include "support/clock.h"
#include "support/conversation_setup.h"

class ForwardTest : public ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    me = signIn();
    openChat = addUser(QStringLiteral("Meera"), QStringLiteral("Iyer"), QStringLiteral("9000000001"));
    priya = addUser(QStringLiteral("Priya"), QStringLiteral("Nair"), QStringLiteral("9000000002"));
    rahul = addUser(QStringLiteral("Rahul"), QStringLiteral("Verma"), QStringLiteral("9000000003"));
    state().users.find(rahul)->profileThumbnail = state().files.add(
        QStringLiteral("profile"), QStringLiteral("rahul.png"), QStringLiteral("image/png"), picture());
    group = state().groups.create(QStringLiteral("Weekend Trip"), me, {priya, rahul}, state().nowMs()).id;
    // The chat list holds the conversations that have begun, the newest first.
    say(openChat, QStringLiteral("See you at six"), 1);
    say(priya, QStringLiteral("Lunch tomorrow?"), 2);
    say(rahul, QStringLiteral("Sent the slides"), 3);
    say({}, QStringLiteral("Tickets booked"), 4, group);

    conversation = new QLabel(QStringLiteral("conversation"));
    navigator->push(conversation, QStringLiteral("/user_chat"));
    navigator->show();
  }

  // A small picture in PNG: a warm orange square with a darker band.
  static QByteArray picture() {
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(0xF5, 0x9E, 0x42));
    for (int y = 40; y < 64; ++y)
      for (int x = 0; x < 64; ++x) image.setPixelColor(x, y, QColor::fromRgb(0x8D, 0x4B, 0x1E));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }

  QString addUser(const QString& first, const QString& last, const QString& mobile) {
    fake::User user;
    user.firstName = first;
    user.lastName = last;
    user.mobileNo = mobile;
    user.countryCode = QStringLiteral("+91");
    return state().users.add(user).id;
  }

  // A message from `from` to the signed-in user (or to `groupId`); a higher `order` is newer.
  void say(const QString& from, const QString& text, int order, const QString& groupId = {}) {
    fake::Message message;
    message.senderId = from.isEmpty() ? me : from;
    message.receiverId = groupId.isEmpty() ? me : QString();
    message.groupId = groupId;
    message.text = text;
    message.sentMs = state().nowMs() - qint64(10 - order) * 60'000;
    state().messages.append(message);
  }

  // A file the backend serves, as a message of the open conversation.
  MessagePtr fileMessage(qint64 id, const QString& name, const QString& type, const QString& mime,
                         const QByteArray& bytes) {
    const QString path = state().files.add(QStringLiteral("chat"), name, mime, bytes);
    return std::make_shared<messageModel>(messageModel{.messageId = id,
                                                       .senderId = openChat,
                                                       .receiverId = me,
                                                       .storedMessageText = name,
                                                       .messageType = type,
                                                       .fileName = name,
                                                       .filePath = path,
                                                       .fileSize = bytes.size(),
                                                       .fileMimeType = mime});
  }

  static MessagePtr textMessage(qint64 id, const QString& text) {
    return std::make_shared<messageModel>(
        messageModel{.messageId = id, .storedMessageText = text, .messageType = QStringLiteral("TEXT")});
  }

  struct Notice {
    QString text;
    NoticeKind kind;
    bool operator==(const Notice&) const = default;
  };

  MessageForwarding::Context context() {
    return MessageForwarding::Context{
        .screen = conversation,
        .isShown = {},
        .chat = conversation_setup::oneToOneChat(openChat),
        .chatType = ChatType::USER,
        .currentUserId = me,
        .messages = [this] { return messages; },
        .selectedIds = [this] { return selected; },
        .showSnackbar =
            [this](const QString& text, NoticeKind kind) {
              notices.push_back({text, kind});
            },
        .loadMessages = [this] { ++reloads; },
        .clearSelection = [this] { ++selectionClears; },
        .onMessageSent = [this] { ++messageSentCalls; },
    };
  }

  static ForwardTarget target(const QString& chatId, const QString& type, const QString& title,
                              const QString& caption = {}) {
    return ForwardTarget{.chatId = chatId, .chatType = type, .title = title, .caption = caption};
  }

  // The requests of the forward, in the order they arrived: sends, uploads and fetches of message files.
  std::vector<fake::RecordedRequest> forwardRequests() const {
    std::vector<fake::RecordedRequest> found;
    for (const fake::RecordedRequest& request : const_cast<ForwardTest*>(this)->backend().requests())
      if (request.path == QLatin1String("/api/message/send-text") ||
          request.path == QLatin1String("/api/message/send-file") ||
          request.path.startsWith(QLatin1String("/files/chat/")))
        found.push_back(request);
    return found;
  }
  static QStringList pathsOf(const std::vector<fake::RecordedRequest>& requests) {
    QStringList paths;
    for (const fake::RecordedRequest& request : requests) paths.append(request.path);
    return paths;
  }

  // The forward page on top of the navigator, or nullptr.
  ForwardToScreen* forwardPage() const { return qobject_cast<ForwardToScreen*>(navigator->topPage()); }

  // Taps the row of the page's list that shows `title`.
  static void tapChat(ForwardToScreen* page, const QString& title) {
    QListView* list = page->chatList();
    const QModelIndexList rows =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, title, 1, Qt::MatchExactly);
    ASSERT_EQ(rows.size(), 1) << title.toStdString();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(rows.front()).center());
  }

  QString me, openChat, priya, rahul, group;
  QLabel* conversation = nullptr;
  // The open conversation's list and selection, as the screen holds them.
  MessageList messages;
  QStringList selected;
  std::vector<Notice> notices;
  int reloads = 0;
  int selectionClears = 0;
  int messageSentCalls = 0;
};
