#pragma once

#include <optional>

#include <QString>
#include <QStringList>

#include "api/api_client.h"
#include "records/chat_type.h"

// What a picked file is as an attachment: which preview shows it, which kind
// of message carries it, and the form fields of its upload.
namespace attachment_rules {

// What follows the last dot of `name`, lower-cased; "" when the name has no
// dot or only a leading one (".profile").
QString extensionOf(const QString& name);

// The document picker's filter: "pdf", "doc", "docx", "heic".
QStringList documentFilter();

// Whether the picture preview shows the file: jpg, jpeg, png and webp only;
// every other file (heic, gif and bmp among them) gets the file preview.
bool showsImagePreview(const QString& name);

// "IMAGE", "AUDIO", "VIDEO" or "DOCUMENT", by the name's extension.
QString uploadMessageType(const QString& name);

// The name of a picked file: its last path component on "/" and "\" alike;
// trailing separators are dropped first, so a path ending in one still names
// its last folder.
QString uploadFileName(const QString& path);

// What the upload of one chat file says about it.
struct UploadDescription {
  QString senderId;
  QString chatId;
  ChatType chatType = ChatType::USER;
  QString caption;  // trimmed; empty sends the file name as the text
  QString fileName;
  std::optional<qint64> replyToMessageId;
};

// The message text of an upload: the caption, or the file name when it is empty.
QString uploadText(const UploadDescription& upload);

// The upload's text fields, in the order the service reads them: "SenderId",
// "MessageText", "MessageType", the chat id under "ReceiverId" (one-to-one)
// or "GroupId" (group) followed by the other key empty, and "ReplyToMessageId"
// only while replying.
ApiClient::Fields uploadFields(const UploadDescription& upload);

}  // namespace attachment_rules
