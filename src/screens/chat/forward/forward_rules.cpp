/*
 * Holds the decisions of forwarding as plain functions without state: which chats are offered,
 * which messages go, and what name, type and text a copy gets. JSON members pass through textOf,
 * so ids sent as numbers or as text end up in the same form and compare equal. Missing values turn
 * into fixed fallbacks instead of errors.
 */
#include "chat/forward/forward_rules.h"

#include <cmath>

#include <QJsonArray>
#include <QSet>

#include "chat/forward/forward_target.h"
#include "support/avatar_initials.h"

namespace forward_rules {

std::optional<QString> textOf(const QJsonValue& value) {
  switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
      // The bound lies just under 2^53, up to which a double holds every whole number exactly. So
      // 1000000 gives "1000000", while 1.5 or 1e16 gives none.
      const double number = value.toDouble();
      // Ids must never go through a double's text form ("1e+06").
      if (std::isfinite(number) && number == std::trunc(number) && std::abs(number) < 9.0e15)
        return QString::number(value.toInteger());
      return std::nullopt;
    }
    default: return std::nullopt;
  }
}

QString entryTitle(const QJsonObject& entry) {
  return textOf(entry.value(QStringLiteral("title"))).value_or(QStringLiteral("Unknown"));
}

QString avatarInitial(const QString& title) { return avatar_initials::firstLetter(title, QStringLiteral("?")); }

// A title without a blank comes back whole; one that begins with a blank gives "".
QString firstWord(const QString& title) { return title.section(QLatin1Char(' '), 0, 0); }

ChatKey entryKey(const QJsonObject& entry) {
  // A missing "chatType" is an empty optional, which equals no text, so the entry counts as USER.
  const bool group = textOf(entry.value(QStringLiteral("chatType"))) == QLatin1String("GROUP");
  return {group ? ChatType::GROUP : ChatType::USER, textOf(entry.value(QStringLiteral("chatId"))).value_or(QString())};
}

QList<QJsonObject> offeredChats(const QJsonValue& answer, const std::optional<ChatKey>& currentChat) {
  QList<QJsonObject> chats;
  const QJsonValue data = answer.toObject().value(QStringLiteral("data"));
  // An answer that is no object, or has no "data" list, ends here with no chats.
  if (!data.isArray()) return chats;
  for (const QJsonValue& element : data.toArray()) {
    // Anything but an object is no chat to offer.
    if (!element.isObject()) continue;
    const QJsonObject entry = element.toObject();
    // Kind and id must both match, so a group with the open person's id is still offered. Without
    // an open chat nothing is left out.
    if (currentChat && entryKey(entry) == *currentChat) continue;
    chats.append(entry);
  }
  return chats;
}

QList<messageModel> selectedInOrder(const MessageList& messages, const QStringList& selectedIds) {
  // The ids serve for lookup only; the order comes from `messages`. Null messages and those
  // without an id are passed over.
  const QSet<QString> selected(selectedIds.begin(), selectedIds.end());
  QList<messageModel> chosen;
  for (const MessagePtr& message : messages)
    if (message && message->messageId && selected.contains(QString::number(*message->messageId)))
      chosen.append(*message);
  return chosen;
}

ChatType targetType(const ForwardTarget& target) {
  return target.chatType == QLatin1String("GROUP") ? ChatType::GROUP : ChatType::USER;
}

QString fileName(const messageModel& message, qint64 nowMs) {
  QString name = message.fileName.value_or(QString());
  // lastIndexOf gives -1 when there is no separator, and cut + 1 = 0 then keeps the whole name.
  // "a/b\\c.txt" is cut at its last separator to "c.txt", and "dir/" leaves "", which takes the
  // made-up name.
  const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  name = name.mid(cut + 1);
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
    return QStringLiteral("forward_") + QString::number(nowMs) + QStringLiteral(".tmp");
  return name;
}

QString messageType(const messageModel& message) {
  // The picture and PDF checks go before the stored type, so a PDF stored as "document" becomes
  // "pdf", not "file".
  if (message.isImage()) return QStringLiteral("image");
  if (message.isPDF()) return QStringLiteral("pdf");
  const QString stored = message.messageType.value_or(QString()).toLower();
  if (stored.isEmpty() || stored == QLatin1String("document")) return QStringLiteral("file");
  return stored;
}

QString fileMessageText(const messageModel& message, const QString& caption, const QString& fileName) {
  if (!caption.isEmpty()) return caption;
  const QString text = message.messageText().value_or(QString());
  return text.isEmpty() ? fileName : text;
}

QString textMessageText(const messageModel& message, const QString& caption) {
  const QString text = message.messageText().value_or(QString());
  return caption.isEmpty() ? text : text + QStringLiteral("\n\n") + caption;
}

Summary summary(int successes, int failures, int targetCount) {
  // One failure is enough for the warning: 2 successes and 1 failure read "Forwarded: 2, Failed:
  // 1". Without failures the text counts targets, and `successes` is not used.
  if (failures > 0)
    return {QStringLiteral("Forwarded: ") + QString::number(successes) + QStringLiteral(", Failed: ") +
                QString::number(failures),
            NoticeKind::Warning};
  return {QStringLiteral("✓ Forwarded to ") + QString::number(targetCount) + QStringLiteral(" chat(s)"),
          NoticeKind::Success};
}

}  // namespace forward_rules
