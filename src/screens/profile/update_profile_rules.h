#pragma once

#include <optional>

#include <QDate>
#include <QString>

// The birth date of the profile editor: shown and typed as "dd-MMM-yyyy"
// (the month's English three-letter abbreviation), sent as "yyyy-MM-dd".
namespace update_profile_rules {

inline constexpr const char* kShownPattern = "dd-MMM-yyyy";

// The stored birth date as the field shows it: the part before the first "T"
// read as an ISO date and written in the shown pattern; that part unchanged
// when it does not read; "" for none.
QString shownBirthDate(const std::optional<QString>& birthDate);
// The field's text read in the shown pattern, or none.
std::optional<QDate> readShown(const QString& text);
QString shown(QDate date);
// What the save sends: none for an empty field, else the date in "yyyy-MM-dd".
// A text that does not read in the shown pattern raises a Failure.
std::optional<QString> sentBirthDate(const QString& text);

}  // namespace update_profile_rules
