#pragma once

#include <ostream>

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Readable failure messages for the Qt values the record and hub tests compare.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& bytes, std::ostream* out) { *out << bytes.toStdString(); }
inline void PrintTo(const QDateTime& time, std::ostream* out) {
  *out << time.toString(Qt::ISODateWithMs).toStdString();
}
