/*
 * Builds the texts of network failures and turns a caught exception into a kind and a text. The
 * text-only functions go through the report functions, so both give the same wording.
 */
#include "support/failure.h"

QString NetworkFailure::textFor(const QString& networkError, FailureKind kind) {
  switch (kind) {
    case FailureKind::TimedOut: return QStringLiteral("TimeoutException: ") + networkError;
    case FailureKind::Insecure: return QStringLiteral("HandshakeException: ") + networkError;
    default: return QStringLiteral("ClientException with SocketException: ") + networkError;
  }
}

QString failureText(const std::exception& error) { return failureReport(error).text; }

QString currentFailureText() { return currentFailureReport().text; }

FailureReport failureReport(const std::exception& error) {
  if (const auto* failure = dynamic_cast<const Failure*>(&error)) return {failure->kind(), failure->text()};
  return {FailureKind::Other, QString::fromUtf8(error.what())};
}

FailureReport currentFailureReport() {
  try {
    // Rethrows the exception being handled to learn its type; with none being handled, this ends
    // the process.
    throw;
  } catch (const std::exception& error) {
    return failureReport(error);
  } catch (...) {
    return {FailureKind::Other, QStringLiteral("unknown error")};
  }
}
