#pragma once

#include <optional>

#include <QJsonValue>
#include <QList>
#include <QString>

#include "records/advance_search_model.h"
#include "records/chat_model.h"
#include "records/chat_type.h"
#include "records/message_model.h"
#include "support/failure.h"

// The home screen's rules that need no widget: reading the service's answers,
// the sizes of the width rule, and the small decisions of the list.
namespace home_rules {

// From this window width on the home screen's texts and icons keep fixed sizes.
inline constexpr int kWideFrom = 600;
bool isWide(int windowWidth);
// window width / 375
double widthFactor(int windowWidth);
// `wide` in a wide window, else `narrow` × the width factor.
double sized(int windowWidth, double wide, double narrow);

// The chats of a chat-list answer, each read with chatModel::fromJson, in the
// service's order; none when the answer is not a success (the list stays as it
// was). An absent or null "data" is an empty list. Throws JsonTypeError for a
// "data" that is not a list or an element that is not an object.
std::optional<QList<chatModel>> chatsFrom(const QJsonValue& answer);
// What a failed load of the chat list tells the user: a refused certificate
// or handshake as a failure to connect securely, no connection as such, and
// anything else (a server error, an answer that cannot be read) plainly.
QString failedLoadText(const FailureReport& failure);
// What an answer that is not a success tells: its "message", or a plain text.
QString refusedLoadText(const QJsonValue& answer);
// The open conversation's chat (its kind and id) shows the hub's unread count, not the service's.
QList<chatModel> withActiveUnread(QList<chatModel> chats, const std::optional<ChatKey>& activeChat,
                                  qint64 activeUnread);

// The hits of a user search: "data" as a list, else "dataList" as a list,
// else "data" as one object; anything else gives none. Throws JsonTypeError
// for an element that is not an object or a hit of the wrong kinds.
QList<AdvanceSearchModel> hitsFrom(const QJsonValue& answer);
// firstName, a blank and lastName, trimmed.
QString hitName(const AdvanceSearchModel& hit);
// The upper-case first character of firstName, "U" without one.
QString hitInitial(const AdvanceSearchModel& hit);
// The one-to-one chat a hit opens.
chatModel chatForHit(const AdvanceSearchModel& hit);
// The one-to-one chat with a user found by id and name.
chatModel chatForUser(const QString& userId, const QString& name);

// A message for a chat that is not open: its chat moves to the top with the
// text, the time and one more unread: the group of its groupId, else the
// person of its senderId. False (nothing changed) for the user's own message,
// one without either, or one for a chat that has no row.
bool applyBackgroundMessage(QList<chatModel>& chats, const messageModel& message, const QString& currentUserId);
// The row of the chat `key` with no unread messages left; false without one.
bool clearUnread(QList<chatModel>& chats, const ChatKey& key);

// The user a number lookup found, read from its answer.
struct LookupResult {
  std::optional<QString> userId;
  QString name;
  bool found = false;  // a hit was there (it may lack a user id)
};
// Throws JsonTypeError when the hit cannot be read.
LookupResult lookupFrom(const QJsonObject& answer);

}  // namespace home_rules
