#pragma once

#include "support/failure.h"

namespace platform {

// A platform facility that could not do what it was asked; its text form is
// "PlatformException(" + code + ", " + message + ")".
class PlatformException : public Failure {
 public:
  PlatformException(const QString& code, const QString& message)
      : Failure(QStringLiteral("PlatformException(") + code + QStringLiteral(", ") + message + QLatin1Char(')')),
        m_code(code) {}
  const QString& code() const { return m_code; }

 private:
  QString m_code;
};

}  // namespace platform
