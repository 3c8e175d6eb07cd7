/*
 * Turns a failure report into one sentence for the user, chosen by the kind of failure.
 */
#include "widgets/load_failure.h"

#include "api/failure_words.h"
#include "widgets/app_utils.h"

namespace load_failure {

QString text(const FailureReport& failure, const QString& fallback) {
  switch (failure.kind) {
    case FailureKind::Insecure: return QString::fromLatin1(failure_words::kSecureConnectionFailed);
    case FailureKind::TimedOut: return QStringLiteral("The server took too long to answer. Please try again.");
    case FailureKind::Offline:
      // Refused before sending, the pipeline's own words say it best.
      if (failure.text.contains(QLatin1String("No internet connection")))
        return QStringLiteral("No internet connection");
      return QStringLiteral("The connection to the server was lost. Please try again.");
    // Only this path uses `fallback` and cleans the report's text; the kinds above answer with
    // fixed sentences, whatever the service sent.
    default: return AppUtils::getCleanErrorMessage(failure.text, fallback);
  }
}

}  // namespace load_failure
