#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "support/ordered_json.h"

// One chat message as the service sends it, with the derived values that decide
// how it is shown. Every member is optional and may be replaced at any time;
// build one with designated initialisers: messageModel{.messageId = 7, ...}.
struct messageModel {
  std::optional<qint64> messageId{};  // a local copy not yet sent carries the clock in ms
  std::optional<QString> senderId{};
  std::optional<QString> receiverId{};
  std::optional<QString> groupId{};
  // The text exactly as the service sent it; messageText() is the shown form.
  std::optional<QString> storedMessageText{};
  std::optional<QString> sentTime{};
  std::optional<QString> deliveredTime{};
  std::optional<QString> readTime{};
  std::optional<QString> messageType{};  // "TEXT", or a file kind such as "IMAGE"
  std::optional<QString> fileName{};
  std::optional<QString> filePath{};  // a server path, usually with a leading "/", or a full URL
  std::optional<qint64> fileSize{};
  std::optional<QString> fileMimeType{};
  std::optional<bool> isDeleted{};
  std::optional<QString> deletedTime{};
  std::optional<bool> isModified{};
  std::optional<QString> modifiedTime{};
  std::optional<QString> fileUrlServer1{};
  std::optional<QString> fileUrlServer2{};
  std::optional<QString> userFullName{};
  std::optional<QString> senderProfileThumbnail{};
  std::optional<qint64> replyToMessageId{};
  std::optional<QString> replyToSenderName{};
  std::optional<QString> replyToMessageText{};
  std::optional<QString> replyToMessageType{};
  std::optional<QString> replyToFilePath{};

  // Reads camelCase keys; the reply members also accept the service's other
  // spellings. Throws JsonTypeError when a member has the wrong kind.
  static messageModel fromJson(const QJsonObject& json);
  // All 26 members under PascalCase keys, in member order, absent ones as null.
  OrderedJson toJson() const;

  // The stored text with the escaped line breaks turned into real ones.
  std::optional<QString> messageText() const;
  // The file's address: a full http(s) URL as it is, a server path on the
  // backend host over plain HTTP; "" when the message names no file.
  QString fileUrl() const;
  bool hasFile() const;
  bool isImage() const;
  bool isPDF() const;

  bool operator==(const messageModel&) const = default;
};
