#include "records/message_model.h"

#include <initializer_list>

#include "config/app_config.h"
#include "records/json_fields.h"

namespace {

bool isNonEmpty(const std::optional<QString>& value) { return value && !value->isEmpty(); }

bool endsWithAny(const QString& text, std::initializer_list<const char*> endings) {
  for (const char* ending : endings)
    if (text.endsWith(QLatin1String(ending))) return true;
  return false;
}

QString upper(const std::optional<QString>& value) { return value ? value->toUpper() : QString(); }

bool isFileKind(const std::optional<QString>& messageType) {
  const QString kind = upper(messageType);
  for (const char* fileKind : {"FILE", "DOCUMENT", "IMAGE", "VIDEO", "AUDIO"})
    if (kind == QLatin1String(fileKind)) return true;
  return false;
}

// A message id written by the service either as a number or as its decimal text.
std::optional<qint64> idFromTextForm(const std::optional<QJsonValue>& value) {
  if (!value) return std::nullopt;
  if (const std::optional<qint64> integer = json_fields::integralValue(*value)) return integer;
  return json_fields::parseDecimal(json_fields::textFormOf(*value));
}

}  // namespace

messageModel messageModel::fromJson(const QJsonObject& json) {
  json_fields::ObjectReader read(json);
  messageModel m;
  m.messageId = idFromTextForm(read.present("messageId"));
  m.senderId = read.text("senderId");
  m.receiverId = read.text("receiverId");
  m.groupId = read.text("groupId");
  m.storedMessageText = read.text("messageText");
  m.sentTime = read.text("sentTime");
  m.deliveredTime = read.text("deliveredTime");
  m.readTime = read.text("readTime");
  m.messageType = read.text("messageType");
  m.fileName = read.text("fileName");
  m.filePath = read.text("filePath");
  m.fileSize = read.integer("fileSize");
  m.fileMimeType = read.text("fileMimeType");
  m.isDeleted = read.boolean("isDeleted");
  m.deletedTime = read.text("deletedTime");
  m.isModified = read.boolean("isModified");
  m.modifiedTime = read.text("modifiedTime");
  m.fileUrlServer1 = read.text("fileUrlServer1");
  m.fileUrlServer2 = read.text("fileUrlServer2");
  m.userFullName = read.text("userFullName");
  m.senderProfileThumbnail = read.text("senderProfileThumbnail");
  std::optional<QJsonValue> replyId = read.present("replyToMessageId");
  m.replyToSenderName = read.text("replyToSenderName");
  m.replyToMessageText = read.text("replyToMessageText");
  m.replyToMessageType = read.text("replyToMessageType");
  m.replyToFilePath = read.text("replyToFilePath");
  // The service's other spellings of the reply members can only be among keys
  // not read yet; most messages have none, which spares a page of them the
  // extra look-ups.
  if (read.hasOtherMembers()) {
    if (!replyId) replyId = read.firstPresent({"ReplyToMessageId", "reply_to_message_id", "ReplyToMessageID"});
    if (!m.replyToSenderName) m.replyToSenderName = read.firstText({"ReplyToSenderName", "reply_to_sender_name"});
    if (!m.replyToMessageText) m.replyToMessageText = read.firstText({"ReplyToMessageText", "reply_to_message_text"});
    if (!m.replyToMessageType) m.replyToMessageType = read.firstText({"ReplyToMessageType", "reply_to_message_type"});
    if (!m.replyToFilePath) m.replyToFilePath = read.firstText({"ReplyToFilePath", "reply_to_file_path"});
  }
  m.replyToMessageId = idFromTextForm(replyId);
  return m;
}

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

std::optional<QString> messageModel::messageText() const {
  if (!storedMessageText) return std::nullopt;
  return json_fields::replaceEscapedLineBreaks(*storedMessageText, QStringLiteral("\n"));
}

QString messageModel::fileUrl() const {
  for (const std::optional<QString>* candidate : {&filePath, &fileUrlServer1, &fileUrlServer2}) {
    if (!isNonEmpty(*candidate)) continue;
    return config::backendAddress(**candidate);
  }
  return QString();
}

bool messageModel::hasFile() const {
  if (isNonEmpty(fileName) || isNonEmpty(filePath) || isNonEmpty(fileUrlServer1) || isNonEmpty(fileUrlServer2) ||
      isFileKind(messageType))
    return true;
  const std::optional<QString> text = messageText();
  return text && !text->isEmpty() &&
         endsWithAny(text->toLower(), {".pdf", ".doc", ".docx", ".xls", ".xlsx", ".ppt", ".pptx", ".jpg", ".jpeg",
                                       ".png", ".webp", ".gif"});
}

bool messageModel::isImage() const {
  if (upper(messageType) == QLatin1String("IMAGE")) return true;
  if (fileMimeType) {
    const QString mime = fileMimeType->toLower();
    if (mime.startsWith(QLatin1String("image/")) && !mime.contains(QLatin1String("heic"))) return true;
  }
  if (fileName && endsWithAny(fileName->toLower(), {".jpg", ".jpeg", ".png", ".gif", ".bmp", ".webp"})) return true;
  const std::optional<QString> text = messageText();
  return text && endsWithAny(text->toLower(), {".jpg", ".jpeg", ".png", ".gif", ".webp"});
}

bool messageModel::isPDF() const {
  // A file name, even an empty one, decides alone.
  if (fileName) return fileName->toLower().endsWith(QLatin1String(".pdf"));
  const std::optional<QString> text = messageText();
  if (text && text->toLower().endsWith(QLatin1String(".pdf"))) return true;
  const QString kind = upper(messageType);
  if ((kind != QLatin1String("FILE") && kind != QLatin1String("DOCUMENT")) || !fileMimeType) return false;
  return fileMimeType->toLower().contains(QLatin1String("pdf"));
}
