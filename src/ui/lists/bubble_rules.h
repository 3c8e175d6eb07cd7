#pragma once

#include <optional>

#include <QColor>
#include <QDate>
#include <QString>

struct messageModel;

// The rules a message bubble shows by: the date chip's label, the file
// card's texts and icon, and the sizes that follow the window's width.
namespace bubble_rules {

// The chip's label for a local calendar day: "TODAY", "YESTERDAY", else like
// "5/Mar/2024" (also for a day after today). Days are counted on the
// calendar, so a day that is 23 or 25 hours long is still one day.
// An invalid day (a time that is absent or does not read) gives "".
QString formatDateForSeparator(const QDate& day, const QDate& today);
// The same for a message time read by the message-time rule; "" for no
// time, the text itself when it does not read.
QString formatDateForSeparator(const std::optional<QString>& time, const QDate& today);

// The group sender's name: userFullName, "Unknown User" without one.
QString senderName(const messageModel& message);
// The reply quote's first line: the quoted sender, "Unknown" without one.
QString quoteSender(const messageModel& message);
// Its second line: the quoted text on one line, else the last part of the
// quoted file's path as a file's name is shown (download_names::shownName()),
// else "Media".
QString quoteLine(const messageModel& message);
// The Material symbol in front of that line, "" for none: a picture for an
// "IMAGE", else a PDF for a ".pdf" path, else a file; none for "TEXT" or no type.
QString quoteIcon(const messageModel& message);

// "1023 B", "1.5 KB", "5120.0 MB": one decimal from a kilobyte on.
QString formatFileSize(qint64 bytes);
// The upper-case extension of the message's file: from its name, else from
// the path of its address, else from its kind ("PDF", "IMAGE", the message
// type, "FILE").
QString fileExtension(const messageModel& message);

// What a file card's icon shows: the icon file of the public set, and the
// Material symbol and colour drawn while it loads or when it cannot be had.
struct FileIcon {
  QString file;
  QString fallbackSymbol;
  QColor fallbackColor;
};
// `name` is the file's name ("Document" when it has none).
FileIcon fileIcon(const QString& name, bool isPdf, bool isImage);

// Text sizes of the file card and the deleted text grow with the window:
// × 1.2 wider than 1024, × 1.1 wider than 768.
double windowTextFactor(int windowWidth);
// The date chip is smaller in wider windows: 0.6 from 1200, 0.7 from 800, else 0.8.
double dateChipFactor(int windowWidth);

}  // namespace bubble_rules
