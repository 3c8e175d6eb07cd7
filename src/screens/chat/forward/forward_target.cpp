/*
 * Builds a ForwardTarget from one chat list entry and the typed message, falling back to an empty
 * id or "USER" where textOf yields nothing.
 */
#include "chat/forward/forward_target.h"

#include "chat/forward/forward_rules.h"

ForwardTarget ForwardTarget::fromEntry(const QJsonObject& entry, const QString& caption) {
  return ForwardTarget{
      .chatId = forward_rules::textOf(entry.value(QStringLiteral("chatId"))).value_or(QString()),
      .chatType = forward_rules::textOf(entry.value(QStringLiteral("chatType"))).value_or(QStringLiteral("USER")),
      .title = forward_rules::entryTitle(entry),
      .caption = caption.trimmed(),
  };
}
