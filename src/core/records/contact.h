#pragma once

#include <functional>
#include <optional>

#include <QHashFunctions>
#include <QJsonObject>
#include <QString>

// A selectable user of group creation. Contacts are the same entry of a set
// when both their id and their title are equal.
struct Contact {
  QString chatId{};  // the other user's id, sent in "memberIds"
  QString title = QStringLiteral("Unknown");
  QString lastMessage = QStringLiteral("Available");
  std::optional<QString> image{};

  // "chatId" must be a text; the other members, when present, texts as well.
  static Contact fromJson(const QJsonObject& json);

  bool operator==(const Contact& other) const { return chatId == other.chatId && title == other.title; }
};

size_t qHash(const Contact& contact, size_t seed = 0);

template <>
struct std::hash<Contact> {
  size_t operator()(const Contact& contact) const noexcept {
    return std::hash<QString>{}(contact.chatId) ^ std::hash<QString>{}(contact.title);
  }
};
