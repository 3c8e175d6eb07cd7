#pragma once

#include <optional>

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include "hub/chat_stream_service.h"
#include "look/notice_kind.h"
#include "records/chat_model.h"
#include "records/chat_type.h"
#include "records/message_model.h"

struct ForwardTarget;

// The rules of forwarding that need no widget and no request.
namespace forward_rules {

// A member of a chat entry as text: a text as it is, a whole number in
// decimal, a boolean as "true" or "false"; none for null, absent or anything else.
std::optional<QString> textOf(const QJsonValue& value);
// The entry's "title", "Unknown" when it has none.
QString entryTitle(const QJsonObject& entry);
// What the avatar shows without a picture: the title's first character in
// upper case (a whole character, also when it takes two code units), "?" for
// an empty title.
QString avatarInitial(const QString& title);
// The title up to its first blank.
QString firstWord(const QString& title);
// The chat an entry stands for: GROUP when its "chatType" is exactly "GROUP",
// else USER, with its "chatId" ("" when it has none).
ChatKey entryKey(const QJsonObject& entry);

// The chats the forward page offers: the objects of the list that are not the
// open chat (its kind and "chatId"), in the service's order.
QList<QJsonObject> offeredChats(const QJsonValue& answer, const std::optional<ChatKey>& currentChat);

// The selected messages in the conversation's order, oldest first, each
// copied as it stands now.
QList<messageModel> selectedInOrder(const MessageList& messages, const QStringList& selectedIds);

// GROUP when the target's "chatType" is exactly "GROUP", else USER.
ChatType targetType(const ForwardTarget& target);

// The name the copy of a file travels under: the message's file name reduced
// to its last component on "/" and "\\", or "forward_" with `nowMs` and ".tmp"
// when that leaves nothing usable (no name, "", "." or "..").
QString fileName(const messageModel& message, qint64 nowMs);
// The type of the copy of a file, in lower case: "image" for a picture, "pdf"
// for a PDF, else the stored type ("document" and no type become "file").
QString messageType(const messageModel& message);
// The text of the copy of a file: the caption, else the message's text, else
// the file name.
QString fileMessageText(const messageModel& message, const QString& caption, const QString& fileName);
// The text of the copy of a text: the message's text, followed by a blank line
// and the caption when there is one.
QString textMessageText(const messageModel& message, const QString& caption);

// The one notice at the end of a forward.
struct Summary {
  QString text;
  NoticeKind kind;
};
Summary summary(int successes, int failures, int targetCount);

}  // namespace forward_rules
