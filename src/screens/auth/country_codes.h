#pragma once

#include <QList>
#include <QString>

// One row of the country table: the calling code with its plus sign, and the
// flag emoji, one blank and the country's name.
struct CountryCode {
  QString code;
  QString name;
};

// The countries the sign-in screens offer, in the order the picker shows them.
const QList<CountryCode>& countryCodes();

// The calling code selected when a screen opens.
inline QString defaultCountryCode() { return QStringLiteral("+91"); }
