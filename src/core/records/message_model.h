#pragma once

#include <optional>

#include <QJsonObject>
#include <QString>

#include "records/optional_text.h"
#include "records/shared_text.h"
#include "support/ordered_json.h"

// One chat message as the service sends it, with the derived values that decide
// how it is shown. Every member is optional and may be replaced at any time;
// build one with designated initialisers: messageModel{.messageId = 7, ...}.
// The texts that differ from message to message (the text, the times sent
// and delivered) are OptionalText; the others, which most messages lack or
// which repeat from one message to the next, are SharedText, a pointer's
// space each.
struct messageModel {
  std::optional<qint64> messageId{};  // a local copy not yet sent carries the clock in ms
  SharedText senderId{};
  SharedText receiverId{};
  SharedText groupId{};
  // The text exactly as the service sent it; messageText() is the shown form.
  OptionalText storedMessageText{};
  OptionalText sentTime{};
  OptionalText deliveredTime{};
  SharedText readTime{};
  SharedText messageType{};  // "TEXT", or a file kind such as "IMAGE"
  SharedText fileName{};
  SharedText filePath{};  // a server path, usually with a leading "/", or a full URL
  std::optional<qint64> fileSize{};
  SharedText fileMimeType{};
  std::optional<bool> isDeleted{};
  SharedText deletedTime{};
  std::optional<bool> isModified{};
  // Made on this computer for a send in flight, never read from the service
  // nor written to JSON (it sits in what would be padding).
  bool isLocalCopy = false;
  SharedText modifiedTime{};
  SharedText fileUrlServer1{};
  SharedText fileUrlServer2{};
  SharedText userFullName{};
  SharedText senderProfileThumbnail{};
  std::optional<qint64> replyToMessageId{};
  SharedText replyToSenderName{};
  SharedText replyToMessageText{};
  SharedText replyToMessageType{};
  SharedText replyToFilePath{};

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
