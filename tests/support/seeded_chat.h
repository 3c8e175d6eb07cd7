#pragma once

#include <QDateTime>
#include <QString>

namespace fake {
class BackendState;
}

// A one-to-one chat on the fake backend, begun by someone else: a person
// (calling code +91) who wrote one message to the user.
struct SeededChat {
  QString firstName;
  QString lastName;
  QString mobileNo;  // ten digits
  QString text;
  QDateTime sentAt;

  // Adds the person, the chat and the message; the person's id.
  QString addTo(fake::BackendState& state, const QString& userId) const;

  // The `n`th made-up number of a test: `prefix`, then n filling the ten digits.
  static QString mobileNumber(const QString& prefix, int n);
};
