#pragma once

#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QString>

// One chat chosen on the forward page, with the one message the person added
// for every chat. The page closes with a list of these, in the order it
// listed the chats.
struct ForwardTarget {
  QString chatId{};
  QString chatType{};  // the entry's "chatType", "USER" when it has none
  QString title{};     // the entry's "title", "Unknown" when it has none
  QString caption{};   // the message field's text, trimmed; may be empty

  // The target for one entry of the service's chat list.
  static ForwardTarget fromEntry(const QJsonObject& entry, const QString& caption);

  bool operator==(const ForwardTarget&) const = default;
};

Q_DECLARE_METATYPE(ForwardTarget)
Q_DECLARE_METATYPE(QList<ForwardTarget>)
