/*
 * Functions without state of their own that settle what a conversation reads, shows, sends,
 * copies, shares and deletes; results come from the arguments alone. readPage() turns a service
 * answer into the shared message list that the other functions take. They rely on its order,
 * oldest first: newestChanged() looks at the back, oldestId() searches from the front. Selected
 * ids arrive as decimal texts and are either compared with a message's id written as text or
 * parsed back into numbers, so a message without an id is never matched. localCopy() marks its
 * result as a local copy, and oldestId() passes over that mark.
 */
#include "chat/chat_detail_rules.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>

#include "api/answer_reading.h"
#include "support/avatar_initials.h"
#include "support/failure.h"

namespace chat_detail_rules {

// The comparison is strict: 768 is not yet a desktop window, 769 is.
bool isDesktopOrWeb(int windowWidth) { return windowWidth > kDesktopWidth; }

bool isLargeScreen(int windowWidth) { return windowWidth > kLargeWidth; }

// The large test has to come first, because a window wider than 1024 passes the desktop test too.
// A size of 16 gives 19.2 at 1025, 17.6 at 1024 and 16 at 768.
double responsiveTextSize(double size, int windowWidth) {
  if (isLargeScreen(windowWidth)) return size * 1.2;
  if (isDesktopOrWeb(windowWidth)) return size * 1.1;
  return size;
}

// Ids are compared as exact texts, and a message without a sender is nobody's.
bool isMine(const messageModel& message, const std::optional<QString>& currentUserId) {
  return currentUserId && message.senderId && *message.senderId == *currentUserId;
}

MessageList readPage(const QJsonValue& answer) {
  MessageList page;
  // An answer that is no map at all (a garbled or empty body) is a failure,
  // not an empty conversation: the messages shown stay.
  if (!answer.isObject()) throw JsonTypeError(QStringLiteral("the answer is not a JSON object"));
  const QJsonValue success = answer.toObject().value(QStringLiteral("success"));
  // A missing or null "success" passes here and is left to the check for a refusal below; a
  // present value of another kind, such as 1 or "true", throws.
  if (!success.isBool() && !success.isNull() && !success.isUndefined())
    throw JsonTypeError(QStringLiteral("\"success\" is not a flag"));
  // A refusal, stated or not, is a failed load: the messages shown stay. Only
  // a true "success" tells what the conversation holds.
  if (!answer_reading::succeeded(answer)) throw MessageException(QStringLiteral("the service refused the messages"));
  const QJsonValue data = answer.toObject().value(QStringLiteral("data"));
  if (data.isNull() || data.isUndefined()) return page;
  if (!data.isArray()) throw JsonTypeError(QStringLiteral("\"data\" is not a list"));
  const QJsonArray list = data.toArray();
  page.reserve(list.size());
  for (const QJsonValue& item : list) {
    // One bad entry fails the whole page: the exception drops the messages read so far, so a
    // caller gets all of them or none.
    if (!item.isObject()) throw JsonTypeError(QStringLiteral("a message that is not an object"));
    page.append(std::make_shared<messageModel>(messageModel::fromJson(item.toObject())));
  }
  return page;
}

// Going from [5, 6] to [3, 4, 5, 6] is no change, since 6 stays last; going to [5, 6, 7] is one.
// Two empty lists are equal, while a list that fills or empties counts as changed.
bool newestChanged(const MessageList& before, const MessageList& after) {
  if (before.isEmpty() || after.isEmpty()) return before.isEmpty() != after.isEmpty();
  const MessagePtr& was = before.back();
  const MessagePtr& is = after.back();
  if (was->messageId && is->messageId) return *was->messageId != *is->messageId;
  // When either message lacks an id, only the very same object counts as unchanged.
  return was != is;
}

messageModel localCopy(const LocalCopyInput& input) {
  messageModel copy{
      .messageId = input.temporaryId,
      .senderId = input.currentUserId,
      .receiverId = input.chatId,
      .storedMessageText = input.text,
      .sentTime = input.sentTime,
      .messageType = QStringLiteral("TEXT"),
      .userFullName = input.userFullName.value_or(QStringLiteral("You")),
      .senderProfileThumbnail = input.profileImage,
  };
  copy.isLocalCopy = true;
  // A group's copy carries the chat's id twice, as receiver and as group.
  if (input.chatType == ChatType::GROUP) copy.groupId = input.chatId;
  if (const messageModel* target = input.replyingTo) {
    copy.replyToMessageId = target->messageId;
    copy.replyToSenderName = target->userFullName;
    copy.replyToMessageText = target->messageText();
    copy.replyToMessageType = target->messageType;
    // The quote shows the file's name, and its path only when no name is set.
    copy.replyToFilePath = target->fileName ? target->fileName : target->filePath;
  }
  return copy;
}

// At most one of receiverId and groupId is filled: chat "7" as a group gives an empty receiver and
// group "7". Without a chat id both stay empty.
SendMessageRequest sendRequest(const QString& text, ChatType chatType, const std::optional<QString>& chatId,
                               const messageModel* replyingTo) {
  const QString id = chatId.value_or(QString());
  const bool group = chatType == ChatType::GROUP;
  return SendMessageRequest{
      .messageText = text,
      .chatType = group ? QStringLiteral("GROUP") : QStringLiteral("USER"),
      .receiverId = group ? QString() : id,
      .groupId = group ? id : QString(),
      .replyToMessageId = replyingTo ? replyingTo->messageId : std::nullopt,
  };
}

bool isTokenExpiredError(const QString& text) {
  // Lower-casing makes the search ignore case: "Session Expired" matches through "expire".
  const QString lower = text.toLower();
  for (const char* word : {"token", "unauthorized", "expire", "401", "invalid token"})
    if (lower.contains(QLatin1String(word))) return true;
  return false;
}

// The walk follows the messages, not the selection: choosing 9 and then 4 still gives the text of
// 4 first when it stands earlier in the list.
QStringList copyTexts(const MessageList& messages, const QStringList& selected) {
  const QSet<QString> chosen(selected.begin(), selected.end());
  QStringList texts;
  for (const MessagePtr& message : messages) {
    if (!message->messageId || !chosen.contains(QString::number(*message->messageId))) continue;
    if (message->isDeleted.value_or(false)) continue;
    const std::optional<QString> text = message->messageText();
    if (text && !text->isEmpty()) texts.append(*text);
  }
  return texts;
}

// The walk follows the selection here, and a text that is no number is skipped: "9", "x", "4" with
// 4 marked deleted gives just 9.
QList<qint64> deleteCandidates(const MessageList& messages, const QStringList& selected) {
  QList<qint64> candidates;
  for (const QString& idText : selected) {
    bool read = false;
    const qint64 id = idText.toLongLong(&read);
    if (!read) continue;
    const MessagePtr message = findMessage(messages, id);
    if (message && message->isDeleted.value_or(false)) continue;
    candidates.append(id);
  }
  return candidates;
}

// The same walk as in copyTexts(), but the deleted mark plays no part.
QStringList shareTexts(const MessageList& messages, const QStringList& selected) {
  const QSet<QString> chosen(selected.begin(), selected.end());
  QStringList texts;
  for (const MessagePtr& message : messages) {
    if (!message->messageId || !chosen.contains(QString::number(*message->messageId))) continue;
    const std::optional<QString> text = message->messageText();
    if (text && !text->isEmpty()) texts.append(*text);
  }
  return texts;
}

// An unset id equals no number, so messages without an id are passed over.
MessagePtr findMessage(const MessageList& messages, qint64 messageId) {
  for (const MessagePtr& message : messages)
    if (message->messageId == messageId) return message;
  return nullptr;
}

// In a chronological list the first hit is the oldest: a local copy followed by 40 and 41 gives
// 40. A list of local copies alone gives none.
std::optional<qint64> oldestId(const MessageList& messages) {
  for (const MessagePtr& message : messages)
    if (message->messageId && !message->isLocalCopy) return message->messageId;
  return std::nullopt;
}

QString initialOf(const std::optional<QString>& title) {
  return avatar_initials::firstLetter(title, QStringLiteral("U"));
}

}  // namespace chat_detail_rules
