#include "auth/phone_rule.h"

#include <QRegularExpression>

bool isValidPhoneNumber(const QString& number) {
  // [0-9], not \d: digits of other scripts are not a phone number here.
  static const QRegularExpression rule(QStringLiteral("^[6-9][0-9]{9}$"));
  return rule.match(number.trimmed()).hasMatch();
}
