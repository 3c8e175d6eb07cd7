/*
 * Reads a message from JSON, writes it out, and derives what can be asked about its text and file.
 * Reading expects keys that start in lower case, with other spellings allowed for the reply
 * members, while writing uses capitalised keys; the output is therefore not input for fromJson.
 * The derived methods work from the stored fields on every call and cache nothing. Where they look
 * at the text, they take it from messageText(), not from the stored form.
 */
#include "model/message_model.h"

#include <initializer_list>

#include "config/app_config.h"
#include "model/json_fields.h"

namespace {

bool isNonEmpty(const std::optional<QString>& value) { return value && !value->isEmpty(); }

// Compares case-sensitively against lower-case endings, so callers lower the text first.
bool endsWithAny(const QString& text, std::initializer_list<const char*> endings) {
  for (const char* ending : endings)
    if (text.endsWith(QLatin1String(ending))) return true;
  return false;
}

// An absent value becomes an empty text, which equals none of the kinds it is compared with.
QString upper(const std::optional<QString>& value) { return value ? value->toUpper() : QString(); }

// The type is compared in upper case, so "image" and "Image" both count as IMAGE.
bool isFileKind(const std::optional<QString>& messageType) {
  const QString kind = upper(messageType);
  for (const char* fileKind : {"FILE", "DOCUMENT", "IMAGE", "VIDEO", "AUDIO"})
    if (kind == QLatin1String(fileKind)) return true;
  return false;
}

bool isFullUrl(const QString& address) {
  return address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
         address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// A message id written by the service either as a number or as its decimal text.
std::optional<qint64> idFromTextForm(const std::optional<QJsonValue>& value) {
  if (!value) return std::nullopt;
  // Going through the text form lets the number 42 and the text "42" give the same id.
  return jsonfields::parseDecimal(jsonfields::textFormOf(*value));
}

// The first key that is present decides, even when its text is empty: "" under "replyToSenderName"
// hides a name under "ReplyToSenderName".
std::optional<QString> firstText(const QJsonObject& json, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (std::optional<QJsonValue> value = jsonfields::present(json, key))
      return jsonfields::textValue(*value, key);
  return std::nullopt;
}

}  // namespace

messageModel messageModel::fromJson(const QJsonObject& json) {
  using namespace jsonfields;
  messageModel m;
  m.messageId = idFromTextForm(present(json, "messageId"));
  m.senderId = text(json, "senderId");
  m.receiverId = text(json, "receiverId");
  m.groupId = text(json, "groupId");
  m.storedMessageText = text(json, "messageText");
  m.sentTime = text(json, "sentTime");
  m.deliveredTime = text(json, "deliveredTime");
  m.readTime = text(json, "readTime");
  m.messageType = text(json, "messageType");
  m.fileName = text(json, "fileName");
  m.filePath = text(json, "filePath");
  m.fileSize = integer(json, "fileSize");
  m.fileMimeType = text(json, "fileMimeType");
  m.isDeleted = boolean(json, "isDeleted");
  m.deletedTime = text(json, "deletedTime");
  m.isModified = boolean(json, "isModified");
  m.modifiedTime = text(json, "modifiedTime");
  m.fileUrlServer1 = text(json, "fileUrlServer1");
  m.fileUrlServer2 = text(json, "fileUrlServer2");
  m.userFullName = text(json, "userFullName");
  m.senderProfileThumbnail = text(json, "senderProfileThumbnail");
  // The id has one more accepted spelling than the other reply members, the one ending in "ID".
  m.replyToMessageId = idFromTextForm(firstPresent(
      json, {"replyToMessageId", "ReplyToMessageId", "reply_to_message_id", "ReplyToMessageID"}));
  m.replyToSenderName = firstText(json, {"replyToSenderName", "ReplyToSenderName", "reply_to_sender_name"});
  m.replyToMessageText = firstText(json, {"replyToMessageText", "ReplyToMessageText", "reply_to_message_text"});
  m.replyToMessageType = firstText(json, {"replyToMessageType", "ReplyToMessageType", "reply_to_message_type"});
  m.replyToFilePath = firstText(json, {"replyToFilePath", "ReplyToFilePath", "reply_to_file_path"});
  return m;
}

// Writes `storedMessageText`, not messageText(), so escaped line breaks leave in the form in which
// they came.
OrderedJson messageModel::toJson() const {
  return OrderedJson::object()
      .add(QStringLiteral("MessageId"), messageId)
      .add(QStringLiteral("SenderId"), senderId)
      .add(QStringLiteral("ReceiverId"), receiverId)
      .add(QStringLiteral("GroupId"), groupId)
      .add(QStringLiteral("MessageText"), storedMessageText)
      .add(QStringLiteral("SentTime"), sentTime)
      .add(QStringLiteral("DeliveredTime"), deliveredTime)
      .add(QStringLiteral("ReadTime"), readTime)
      .add(QStringLiteral("MessageType"), messageType)
      .add(QStringLiteral("FileName"), fileName)
      .add(QStringLiteral("FilePath"), filePath)
      .add(QStringLiteral("FileSize"), fileSize)
      .add(QStringLiteral("FileMimeType"), fileMimeType)
      .add(QStringLiteral("IsDeleted"), isDeleted)
      .add(QStringLiteral("DeletedTime"), deletedTime)
      .add(QStringLiteral("IsModified"), isModified)
      .add(QStringLiteral("ModifiedTime"), modifiedTime)
      .add(QStringLiteral("FileUrlServer1"), fileUrlServer1)
      .add(QStringLiteral("FileUrlServer2"), fileUrlServer2)
      .add(QStringLiteral("UserFullName"), userFullName)
      .add(QStringLiteral("SenderProfileThumbnail"), senderProfileThumbnail)
      .add(QStringLiteral("ReplyToMessageId"), replyToMessageId)
      .add(QStringLiteral("ReplyToSenderName"), replyToSenderName)
      .add(QStringLiteral("ReplyToMessageText"), replyToMessageText)
      .add(QStringLiteral("ReplyToMessageType"), replyToMessageType)
      .add(QStringLiteral("ReplyToFilePath"), replyToFilePath);
}

// The replacement is made on a copy at each call and the stored text stays as it was read. An
// absent text stays absent rather than becoming empty.
std::optional<QString> messageModel::messageText() const {
  if (!storedMessageText) return std::nullopt;
  return jsonfields::replaceEscapedLineBreaks(*storedMessageText, QStringLiteral("\n"));
}

// The first non-empty candidate wins, `filePath` before the two server addresses. With an empty
// path and "files/a.pdf" in `fileUrlServer1`, the result is the backend base followed by
// "/files/a.pdf"; with "/files/a.pdf" no second slash is added.
QString messageModel::fileUrl() const {
  // Pointers keep the loop from copying the three optionals; the double dereference below reaches
  // the text itself.
  for (const std::optional<QString>* candidate : {&filePath, &fileUrlServer1, &fileUrlServer2}) {
    if (!isNonEmpty(*candidate)) continue;
    const QString& address = **candidate;
    if (isFullUrl(address)) return address;
    // Anything else is a path on the backend host: the "/" keeps a value such as
    // "@other.host/x" from being read as part of the host name.
    const QString separator = address.startsWith(u'/') ? QString() : QStringLiteral("/");
    return config::backendPlainHttpBase() + separator + address;
  }
  // An empty result means that no candidate held an address.
  return QString();
}

// One non-empty name or address, or a file kind as type, is enough. Only then is the text tried,
// so a message whose whole text is "Report.PDF" counts as a file too. The ending ".bmp" can be
// left out of the list because isImage() accepts it only in a file name, and a file name has
// already answered yes here.
bool messageModel::hasFile() const {
  if (isNonEmpty(fileName) || isNonEmpty(filePath) || isNonEmpty(fileUrlServer1) || isNonEmpty(fileUrlServer2) ||
      isFileKind(messageType))
    return true;
  const std::optional<QString> text = messageText();
  return text && !text->isEmpty() &&
         endsWithAny(text->toLower(), {".pdf", ".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx", ".jpg", ".jpeg",
                                       ".png", ".webp", ".gif"});
}

// Each test can only say yes; a no passes on to the next. The type comes first, so an IMAGE
// message counts whatever its MIME type says.
bool messageModel::isImage() const {
  if (upper(messageType) == QLatin1String("IMAGE")) return true;
  if (fileMimeType) {
    const QString mime = fileMimeType->toLower();
    // HEIC does not settle the answer either way: "image/heic" with the file name "a.jpg" is still
    // an image through the next test, while with "a.heic" it is left to the text.
    if (mime.startsWith(QLatin1String("image/")) && !mime.contains(QLatin1String("heic"))) return true;
  }
  if (fileName && endsWithAny(fileName->toLower(), {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"})) return true;
  const std::optional<QString> text = messageText();
  return text && endsWithAny(text->toLower(), {".jpg", ".jpeg", ".png", ".gif", ".webp"});
}

// The sources are asked in order: file name, text, then MIME type.
bool messageModel::isPDF() const {
  // A file name, even an empty one, decides alone.
  if (fileName) return fileName->toLower().endsWith(QLatin1String(".pdf"));
  const std::optional<QString> text = messageText();
  if (text && text->toLower().endsWith(QLatin1String(".pdf"))) return true;
  // The MIME type counts only for FILE and DOCUMENT messages: with "application/pdf" and no file
  // name, type "file" gives true, while type "TEXT" gives false unless the text ends in ".pdf".
  const QString kind = upper(messageType);
  if ((kind != QLatin1String("FILE") && kind != QLatin1String("DOCUMENT")) || !fileMimeType) return false;
  return fileMimeType->toLower().contains(QLatin1String("pdf"));
}
