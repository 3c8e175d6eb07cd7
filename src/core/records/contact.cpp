/*
 * Reads a contact strictly, with defaults for title and last message, and hashes it for use in
 * sets.
 */
#include "records/contact.h"

#include "records/json_fields.h"
#include "support/failure.h"

Contact Contact::fromJson(const QJsonObject& json) {
  json_fields::ObjectReader read(json);
  const std::optional<QString> chatId = read.text("chatId");
  // Absent and null both end here; an empty text passes.
  if (!chatId) throw JsonTypeError(QStringLiteral("\"chatId\" must be a text"));
  Contact contact;
  contact.chatId = *chatId;
  contact.title = read.text("title").value_or(contact.title);
  contact.lastMessage = read.text("lastMessage").value_or(contact.lastMessage);
  contact.image = read.text("image");
  return contact;
}

// Covers the same two members as operator==, so equal contacts hash alike.
size_t qHash(const Contact& contact, size_t seed) { return qHash(contact.chatId, seed) ^ qHash(contact.title, seed); }
