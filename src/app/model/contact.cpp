/*
 * Reads a contact, for which only the chat id is required: a missing title or last message keeps
 * the default its field was declared with.
 */
#include "model/contact.h"

#include "model/json_fields.h"
#include "support/failure.h"

Contact Contact::fromJson(const QJsonObject& json) {
  using namespace jsonfields;
  const std::optional<QString> chatId = text(json, "chatId");
  if (!chatId) throw JsonTypeError(QStringLiteral("\"chatId\" must be a text"));
  Contact contact;
  contact.chatId = *chatId;
  contact.title = text(json, "title").value_or(contact.title);
  contact.lastMessage = text(json, "lastMessage").value_or(contact.lastMessage);
  contact.image = text(json, "image");
  return contact;
}

// Contacts that differ only in last message or image share a hash, so a new message does not
// change it.
size_t qHash(const Contact& contact, size_t seed) { return qHash(contact.chatId, seed) ^ qHash(contact.title, seed); }
