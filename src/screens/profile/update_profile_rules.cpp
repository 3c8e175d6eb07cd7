/*
 * Converts a birth date between its stored, shown and sent forms. readShown and shown use the same
 * pattern and the C locale, so what one writes the other reads back whatever the system language.
 */
#include "profile/update_profile_rules.h"

#include <QLocale>

#include "support/failure.h"

namespace update_profile_rules {

QString shownBirthDate(const std::optional<QString>& birthDate) {
  if (!birthDate || birthDate->isEmpty()) return {};
  // Text without a "T" stays whole here; "2001-05-09T00:00:00" gives "2001-05-09", shown as
  // "09-May-2001".
  const QString datePart = birthDate->section(u'T', 0, 0);
  const QDate date = QDate::fromString(datePart, Qt::ISODate);
  return date.isValid() ? shown(date) : datePart;
}

std::optional<QDate> readShown(const QString& text) {
  const QDate date = QLocale::c().toDate(text.trimmed(), QString::fromLatin1(kShownPattern));
  if (!date.isValid()) return std::nullopt;
  return date;
}

QString shown(QDate date) { return QLocale::c().toString(date, QString::fromLatin1(kShownPattern)); }

std::optional<QString> sentBirthDate(const QString& text) {
  // Blanks alone are not empty: they go on to readShown, fail there and throw.
  if (text.isEmpty()) return std::nullopt;
  const std::optional<QDate> date = readShown(text);
  if (!date) throw MessageException(QStringLiteral("Invalid date format: ") + text);
  return date->toString(QStringLiteral("yyyy-MM-dd"));
}

}  // namespace update_profile_rules
