/*
 * Sorts a picked file by the extension of its name and builds the form fields that upload it. The
 * preview choice and the message type both rest on extensionOf(), whose lower-casing lets their
 * lists hold lower-case entries alone. The file's content is not looked at.
 */
#include "files/attachment_rules.h"

#include "api/file_message_fields.h"

namespace attachment_rules {
namespace {

bool isSeparator(QChar character) { return character == u'/' || character == u'\\'; }

}  // namespace

QString extensionOf(const QString& name) {
  const qsizetype dot = name.lastIndexOf(u'.');
  // Covers no dot (-1) and a leading dot (0) at once. "archive.tar.gz" gives "gz", and "name."
  // gives "".
  if (dot <= 0) return QString();
  return name.mid(dot + 1).toLower();
}

QStringList documentFilter() {
  return {QStringLiteral("pdf"), QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("heic")};
}

bool showsImagePreview(const QString& name) {
  static const QStringList pictures = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                       QStringLiteral("webp")};
  return pictures.contains(extensionOf(name));
}

QString uploadMessageType(const QString& name) {
  // Includes heic, which showsImagePreview() leaves out: such a file gets the file preview but is
  // sent as an IMAGE.
  static const QStringList images = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                     QStringLiteral("heic"), QStringLiteral("webp")};
  static const QStringList audio = {QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("m4a")};
  static const QStringList video = {QStringLiteral("mp4"), QStringLiteral("mov")};
  const QString extension = extensionOf(name);
  if (images.contains(extension)) return QStringLiteral("IMAGE");
  if (audio.contains(extension)) return QStringLiteral("AUDIO");
  if (video.contains(extension)) return QStringLiteral("VIDEO");
  return QStringLiteral("DOCUMENT");
}

// Two scans from the end: the first steps over trailing separators, the second finds where the
// component starts. For "C:\docs\trip\" end goes from 13 to 12 and start stops at 8, giving
// "trip". A path of separators alone gives "".
QString uploadFileName(const QString& path) {
  qsizetype end = path.size();
  while (end > 0 && isSeparator(path.at(end - 1))) --end;
  qsizetype start = end;
  while (start > 0 && !isSeparator(path.at(start - 1))) --start;
  return path.mid(start, end - start);
}

QString uploadText(const UploadDescription& upload) {
  return upload.caption.isEmpty() ? upload.fileName : upload.caption;
}

ApiClient::Fields uploadFields(const UploadDescription& upload) {
  ApiClient::Fields fields{
      {QStringLiteral("SenderId"), upload.senderId},
      {QStringLiteral("MessageText"), uploadText(upload)},
      {QStringLiteral("MessageType"), uploadMessageType(upload.fileName)},
  };
  appendChatIdFields(fields, upload.chatType, upload.chatId);
  // Tests whether an id is present, not its value, so an id of 0 would be sent too.
  if (upload.replyToMessageId)
    fields.append({QStringLiteral("ReplyToMessageId"), QString::number(*upload.replyToMessageId)});
  return fields;
}

}  // namespace attachment_rules
