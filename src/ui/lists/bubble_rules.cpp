/*
 * Turns message fields, byte counts and window widths into the labels, icon names and factors a
 * bubble shows. Nothing is kept between calls, and today's date is handed in by the caller.
 * Lookups try their sources in a fixed order and end in a fixed label or icon, so the order of the
 * checks is part of each rule.
 */
#include "lists/bubble_rules.h"

#include <QLocale>
#include <QUrl>

#include "files/download_names.h"
#include "lists/message_list_model.h"
#include "records/message_model.h"

namespace bubble_rules {

QString formatDateForSeparator(const QDate& day, const QDate& today) {
  // The oldest message's chip when its time is absent or does not read.
  if (!day.isValid()) return {};
  // Positive for past days: the 4th seen on the 5th gives 1. A day after today gives a negative
  // count and falls through to the written date.
  const qint64 days = day.daysTo(today);
  if (days == 0) return QStringLiteral("TODAY");
  if (days == 1) return QStringLiteral("YESTERDAY");
  // The locale is fixed so that month names stay English whatever the system's language.
  return QLocale(QLocale::English, QLocale::UnitedStates).toString(day, QStringLiteral("d/MMM/yyyy"));
}

QString formatDateForSeparator(const std::optional<QString>& time, const QDate& today) {
  if (!time || time->isEmpty()) return {};
  const QDateTime local = MessageListModel::readMessageTime(time);
  if (!local.isValid()) return *time;
  return formatDateForSeparator(local.date(), today);
}

// Only an absent name gets the label; an empty one is returned empty, unlike in quoteSender().
QString senderName(const messageModel& message) {
  return message.userFullName.value_or(QStringLiteral("Unknown User"));
}

QString quoteSender(const messageModel& message) {
  const QString name = message.replyToSenderName.value_or(QString());
  return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

QString quoteLine(const messageModel& message) {
  QString text = message.replyToMessageText.value_or(QString());
  if (!text.isEmpty()) return text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  const QString path = message.replyToFilePath.value_or(QString());
  // Without a slash lastIndexOf() gives -1, so mid(0) takes the whole path.
  if (!path.isEmpty()) return download_names::shownName(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
  return QStringLiteral("Media");
}

QString quoteIcon(const messageModel& message) {
  // The type is compared with its case, the ".pdf" ending without. An "IMAGE" is settled before
  // its path is looked at.
  if (!message.replyToMessageType || *message.replyToMessageType == QLatin1String("TEXT")) return {};
  if (*message.replyToMessageType == QLatin1String("IMAGE")) return QStringLiteral("image");
  if (message.replyToFilePath && message.replyToFilePath->toLower().endsWith(QLatin1String(".pdf")))
    return QStringLiteral("picture_as_pdf");
  return QStringLiteral("insert_drive_file");
}

QString formatFileSize(qint64 bytes) {
  constexpr qint64 kKilo = 1024;
  constexpr qint64 kMega = 1024 * 1024;
  if (bytes < kKilo) return QString::number(bytes) + QStringLiteral(" B");
  // The unit is chosen before rounding: 1536 gives "1.5 KB", and 1048575, one byte short of a
  // megabyte, gives "1024.0 KB".
  if (bytes < kMega) return QString::number(double(bytes) / kKilo, 'f', 1) + QStringLiteral(" KB");
  return QString::number(double(bytes) / kMega, 'f', 1) + QStringLiteral(" MB");
}

QString fileExtension(const messageModel& message) {
  if (message.fileName && message.fileName->contains(QLatin1Char('.')))
    return message.fileName->mid(message.fileName->lastIndexOf(QLatin1Char('.')) + 1).toUpper();
  const QString address = message.fileUrl();
  if (!address.isEmpty()) {
    const QUrl url(address, QUrl::StrictMode);
    // Taking the path alone leaves out a query, so "/a.pdf?v=1.2" gives "PDF". An address that
    // does not parse gives no path and falls through to the kind.
    const QString path = url.isValid() ? url.path() : QString();
    if (path.contains(QLatin1Char('.'))) return path.mid(path.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
  }
  if (message.isPDF()) return QStringLiteral("PDF");
  if (message.isImage()) return QStringLiteral("IMAGE");
  if (message.messageType) return message.messageType->toUpper();
  return QStringLiteral("FILE");
}

FileIcon fileIcon(const QString& name, bool isPdf, bool isImage) {
  const QColor generic = QColor::fromRgba(0xFF1C6BB3);
  const QString lower = name.toLower();
  const auto endsWith = [&lower](const char* a, const char* b) {
    return lower.endsWith(QLatin1String(a)) || lower.endsWith(QLatin1String(b));
  };
  // The flags win over the name, and PDF over image; the endings are tried only when both are
  // false.
  if (isPdf) return {QStringLiteral("pdf.svg"), QStringLiteral("picture_as_pdf"), QColor::fromRgba(0xFFE16B6B)};
  if (isImage) return {QStringLiteral("image.svg"), QStringLiteral("image"), QColor::fromRgba(0xFF34B7F1)};
  if (endsWith(".doc", ".docx")) return {QStringLiteral("word.svg"), QStringLiteral("insert_drive_file"), generic};
  if (endsWith(".xls", ".xlsx")) return {QStringLiteral("excel.svg"), QStringLiteral("insert_drive_file"), generic};
  if (endsWith(".ppt", ".pptx"))
    return {QStringLiteral("powerpoint.svg"), QStringLiteral("insert_drive_file"), generic};
  return {QStringLiteral("document.svg"), QStringLiteral("insert_drive_file"), generic};
}

// The bounds themselves belong to the smaller size: 1024 gives 1.1 and 768 gives 1.0.
double windowTextFactor(int windowWidth) {
  if (windowWidth > 1024) return 1.2;
  if (windowWidth > 768) return 1.1;
  return 1.0;
}

// Here the bounds belong to the wider window: 1200 gives 0.6, 1199 gives 0.7.
double dateChipFactor(int windowWidth) {
  if (windowWidth >= 1200) return 0.6;
  if (windowWidth >= 800) return 0.7;
  return 0.8;
}

}  // namespace bubble_rules
