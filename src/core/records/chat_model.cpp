/*
 * Builds a chat record from whichever keys and kinds of value the object holds, falling back to
 * defaults rather than failing. Alternative keys are tried in order of preference and the first
 * non-null value is converted. ChatKey then reduces a record to its kind and id.
 */
#include "records/chat_model.h"

#include <QDateTime>

#include "records/json_fields.h"

namespace {

// Only the first non-null value is converted, so an empty "title" wins over a filled "name" and is
// kept as "".
std::optional<QString> firstTextForm(json_fields::ObjectReader& read, std::initializer_list<const char*> keys) {
  const std::optional<QJsonValue> value = read.firstPresent(keys);
  if (!value) return std::nullopt;
  return json_fields::textFormOf(*value);
}

QString oneLine(const QString& text) { return json_fields::replaceEscapedLineBreaks(text, QStringLiteral(" ")); }

// A time the service sends as text, as epoch milliseconds, or as an object with
// a "date" member.
std::optional<QString> timestampText(const std::optional<QJsonValue>& value) {
  if (!value) return std::nullopt;
  if (value->isString()) return value->toString();
  // The reader only refers to its object; the temporary lives to the end of this statement, which
  // is long enough because textForm returns its own text.
  if (value->isObject()) return json_fields::ObjectReader(value->toObject()).textForm("date");
  if (const std::optional<qint64> milliseconds = json_fields::integralValue(*value))
    return json_fields::utcIsoText(QDateTime::fromMSecsSinceEpoch(*milliseconds, Qt::UTC));
  return std::nullopt;
}

// An absent count gives 0 and so does a number with a fraction such as 2.5, but a text that is no
// integer gives none.
std::optional<qint64> countOf(const std::optional<QJsonValue>& value) {
  if (!value) return 0;
  if (value->isString()) return json_fields::parseDecimal(value->toString());
  return json_fields::integralValue(*value).value_or(0);
}

}  // namespace

chatModel chatModel::fromJson(const QJsonObject& json) {
  json_fields::ObjectReader read(json);
  chatModel chat;
  chat.chatId = firstTextForm(read, {"chatId"});
  chat.title = firstTextForm(read, {"title", "name"}).value_or(QStringLiteral("Unknown"));
  const std::optional<QString> message = firstTextForm(read, {"lastMessage", "lastMessageText", "message"});
  chat.lastMessage = message ? oneLine(*message) : QStringLiteral("No messages yet");
  chat.lastMessageTime = timestampText(read.firstPresent({"lastMessageTime", "lastMessageAt"}));
  chat.unreadCount = countOf(read.present("unreadCount"));
  chat.image = firstTextForm(read, {"image", "profileImage"});
  chat.mainImage = firstTextForm(read, {"mainImage", "groupImage"});
  chat.chatType = firstTextForm(read, {"chatType", "type"}).value_or(QStringLiteral("USER"));
  return chat;
}

OrderedJson chatModel::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("chatId"), chatId)
      .add(QStringLiteral("title"), title)
      .add(QStringLiteral("lastMessage"), lastMessage)
      .add(QStringLiteral("lastMessageTime"), lastMessageTime)
      .add(QStringLiteral("unreadCount"), unreadCount)
      .add(QStringLiteral("chatType"), chatType)
      .add(QStringLiteral("image"), image)
      .add(QStringLiteral("mainImage"), mainImage);
}

chatModel chatModel::copyWith(const Changes& changes) const {
  chatModel copy = *this;
  // The text is folded to one line as in fromJson. An empty member of `changes` means "keep", so
  // copyWith can't clear one.
  if (changes.lastMessage) copy.lastMessage = oneLine(*changes.lastMessage);
  if (changes.lastMessageTime) copy.lastMessageTime = changes.lastMessageTime;
  if (changes.title) copy.title = changes.title;
  if (changes.unreadCount) copy.unreadCount = changes.unreadCount;
  return copy;
}

ChatKey ChatKey::of(const chatModel& chat) {
  // An empty chatType compares unequal to "GROUP" and gives USER; a missing id becomes an empty
  // text.
  return {chat.chatType == QLatin1String("GROUP") ? ChatType::GROUP : ChatType::USER, chat.chatId.value_or(QString())};
}

QString ChatKey::text() const {
  return (type == ChatType::GROUP ? QStringLiteral("GROUP/") : QStringLiteral("USER/")) + chatId;
}
