/*
 * Tells failures apart by fixed words in their text, two of which also match by the failure's
 * kind. firstMatch runs shows over the rows, and shows takes each word's text from spelling.
 */
#include "api/failure_words.h"

namespace failure_words {

QString spelling(FailureWord word) {
  switch (word) {
    case FailureWord::Status401: return QStringLiteral("401");
    case FailureWord::SessionExpired: return QStringLiteral("Session expired");
    case FailureWord::Status500: return QStringLiteral("500");
    case FailureWord::SocketException: return QStringLiteral("SocketException");
    case FailureWord::NoInternetConnection: return QStringLiteral("No internet connection");
    case FailureWord::TimeoutException: return QStringLiteral("TimeoutException");
    case FailureWord::HandshakeException: return QStringLiteral("HandshakeException");
  }
  return {};
}

bool shows(const FailureReport& failure, FailureWord word) {
  if (word == FailureWord::TimeoutException && failure.kind == FailureKind::TimedOut) return true;
  if (word == FailureWord::HandshakeException && failure.kind == FailureKind::Insecure) return true;
  // Case counts here, and the word may stand anywhere in the text.
  return failure.text.contains(spelling(word));
}

std::optional<QString> firstMatch(const FailureReport& failure, std::span<const Row> rows) {
  // Row order decides: a text holding both "401" and "Session expired" gets the message of
  // whichever row comes first.
  for (const Row& row : rows)
    if (shows(failure, row.word)) return QString::fromUtf8(row.message);
  return std::nullopt;
}

}  // namespace failure_words
