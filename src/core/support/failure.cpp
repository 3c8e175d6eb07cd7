#include "support/failure.h"

QString failureText(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const Failure*>(&error)) return failure->text();
  return QString::fromUtf8(error.what());
}

QString currentFailureText() {
  try {
    throw;
  } catch (const std::exception& error) {
    return failureText(error);
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}
