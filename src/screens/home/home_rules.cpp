/*
 * Turns the service's JSON answers into chats, search hits and a lookup result, and makes the chat
 * list's small decisions, with no state of its own. Wherever a row is sought, it is matched by
 * ChatKey, kind and id together, so a group and a person with the same id stay apart.
 * applyBackgroundMessage and clearUnread change the caller's list in place and tell whether a row
 * was found; withActiveUnread works on a copy and returns it.
 */
#include "home/home_rules.h"

#include <QJsonArray>
#include <QJsonObject>

#include "api/answer_reading.h"
#include "api/failure_words.h"
#include "records/json_fields.h"
#include "support/avatar_initials.h"
#include "support/failure.h"
#include "widgets/app_utils.h"

namespace home_rules {

namespace {

// Checked before toObject(), since Qt turns a value of another kind into an empty object, which
// would pass for a record without fields.
QJsonObject element(const QJsonValue& value) {
  if (!value.isObject()) throw JsonTypeError(QStringLiteral("a list element must be an object"));
  return value.toObject();
}

}  // namespace

bool isWide(int windowWidth) { return windowWidth >= kWideFrom; }

// The divisor is a double on purpose: 300 gives 0.8, where whole-number division would give 0.
double widthFactor(int windowWidth) { return windowWidth / 375.0; }

// With `narrow` 16, a window of 375 gives 16 and one of 450 gives 19.2; from 600 on the width no
// longer counts.
double sized(int windowWidth, double wide, double narrow) {
  return isWide(windowWidth) ? wide : narrow * widthFactor(windowWidth);
}

std::optional<QList<chatModel>> chatsFrom(const QJsonValue& answer) {
  if (!answer_reading::succeeded(answer)) return std::nullopt;
  QList<chatModel> chats;
  for (const QJsonObject& chat : answer_reading::dataObjects(answer)) chats.append(chatModel::fromJson(chat));
  return chats;
}

QString failedLoadText(const FailureReport& failure) {
  switch (failure.kind) {
    case FailureKind::Insecure: return QString::fromUtf8(failure_words::kSecureConnectionFailed);
    case FailureKind::Offline:
    case FailureKind::TimedOut:
      return QStringLiteral("Could not load your chats. Check your connection and try again.");
    default: return QStringLiteral("Could not load your chats. Please try again.");
  }
}

QString refusedLoadText(const QJsonValue& answer) {
  return AppUtils::getCleanAnswerMessage(answer, QStringLiteral("Could not load your chats. Please try again."));
}

QList<chatModel> withActiveUnread(QList<chatModel> chats, const std::optional<ChatKey>& activeChat,
                                  qint64 activeUnread) {
  if (!activeChat) return chats;
  for (chatModel& chat : chats)
    if (chat.chatId && ChatKey::of(chat) == *activeChat) chat = chat.copyWith({.unreadCount = activeUnread});
  return chats;
}

QList<AdvanceSearchModel> hitsFrom(const QJsonValue& answer) {
  if (!answer.isObject()) return {};
  const QJsonObject object = answer.toObject();
  const QJsonValue data = object.value(QStringLiteral("data"));
  const QJsonValue dataList = object.value(QStringLiteral("dataList"));
  QList<AdvanceSearchModel> hits;
  const auto readAll = [&hits](const QJsonArray& elements) {
    for (const QJsonValue& value : elements) hits.append(AdvanceSearchModel::fromJson(element(value)));
  };
  // A "data" list wins even when it is empty: [] beside a filled "dataList" gives no hits. "data"
  // as an object counts only when "dataList" is not a list.
  if (data.isArray())
    readAll(data.toArray());
  else if (dataList.isArray())
    readAll(dataList.toArray());
  else if (data.isObject())
    hits.append(AdvanceSearchModel::fromJson(data.toObject()));
  return hits;
}

QString hitName(const AdvanceSearchModel& hit) {
  // Trimming drops the joining blank when one name is missing; with both missing the result is
  // empty.
  return (hit.firstName.value_or(QString()) + QLatin1Char(' ') + hit.lastName.value_or(QString())).trimmed();
}

QString hitInitial(const AdvanceSearchModel& hit) {
  return avatar_initials::firstLetter(hit.firstName, QStringLiteral("U"));
}

chatModel chatForHit(const AdvanceSearchModel& hit) {
  chatModel chat;
  chat.chatId = hit.userId;
  chat.title = hitName(hit);
  chat.chatType = QStringLiteral("USER");
  chat.image = hit.profileImage;
  chat.mainImage = hit.profileImage;
  return chat;
}

chatModel chatForUser(const QString& userId, const QString& name) {
  chatModel chat;
  chat.chatId = userId;
  chat.title = name;
  chat.chatType = QStringLiteral("USER");
  return chat;
}

bool applyBackgroundMessage(QList<chatModel>& chats, const messageModel& message, const QString& currentUserId) {
  if (message.senderId && *message.senderId == currentUserId) return false;
  // An empty groupId counts as none: "" with the sender "u7" is looked for as the person u7.
  const bool inGroup = message.groupId && !message.groupId->isEmpty();
  const std::optional<QString> id = inGroup ? message.groupId : message.senderId;
  if (!id) return false;
  const ChatKey key{inGroup ? ChatType::GROUP : ChatType::USER, *id};
  for (qsizetype row = 0; row < chats.size(); ++row) {
    if (ChatKey::of(chats[row]) != key) continue;
    // Built before removeAt(), because it reads the row that goes. In the rows A, B, C, a message
    // for C with 2 unread gives C with 3, then A, B; a missing count starts at 0.
    chatModel moved = chats[row].copyWith({.lastMessage = message.messageText(),
                                           .lastMessageTime = message.sentTime,
                                           .unreadCount = chats[row].unreadCount.value_or(0) + 1});
    chats.removeAt(row);
    chats.prepend(std::move(moved));
    return true;
  }
  return false;
}

bool clearUnread(QList<chatModel>& chats, const ChatKey& key) {
  // The row keeps its place, and true means it was found, even if its count was already 0.
  for (chatModel& chat : chats) {
    if (ChatKey::of(chat) != key) continue;
    chat = chat.copyWith({.unreadCount = 0});
    return true;
  }
  return false;
}

LookupResult lookupFrom(const QJsonObject& answer) {
  LookupResult result;
  const QJsonValue data = answer.value(QStringLiteral("data"));
  // Only the JSON boolean true passes, not 1 or "true". The test for an empty list guards first()
  // below, which needs an element.
  if (answer.value(QStringLiteral("success")) != QJsonValue(true) || !data.isArray() || data.toArray().isEmpty())
    return result;
  json_fields::ObjectReader read(element(data.toArray().first()));
  // Set before the id is read, so a hit without a userId still counts as found. Elements after the
  // first are ignored.
  result.found = true;
  result.userId = read.text("userId");
  result.name =
      (read.text("firstName").value_or(QString()) + QLatin1Char(' ') + read.text("lastName").value_or(QString()))
          .trimmed();
  return result;
}

}  // namespace home_rules
