#pragma once

#include <optional>
#include <span>

#include <QString>

#include "support/failure.h"

// The words by which the sign-in screens tell failures apart. Each screen
// keeps its own order and messages; what counts as showing a word is decided
// here only.
enum class FailureWord {
  Status401,             // "401"
  SessionExpired,        // "Session expired"
  Status500,             // "500"
  SocketException,       // "SocketException"
  NoInternetConnection,  // "No internet connection"
  TimeoutException,      // "TimeoutException"
  HandshakeException,    // "HandshakeException": no secure connection to the service
};

namespace failure_words {

// What the screens say when no secure connection could be made: not "No
// internet connection", since the network is there and retrying elsewhere
// or later is what helps.
inline constexpr const char* kSecureConnectionFailed =
    "Could not connect securely to the server. Please try again later.";

// The word as it appears in a failure's text.
QString spelling(FailureWord word);

// Whether the failure shows `word`: its text contains it, or, for
// "TimeoutException" and "HandshakeException", it is of that kind.
bool shows(const FailureReport& failure, FailureWord word);

// One row of a screen's table: the message for a failure that shows `word`.
struct Row {
  FailureWord word;
  const char* message;  // UTF-8
};

// The message of the first row whose word the failure shows; none when no row matches.
std::optional<QString> firstMatch(const FailureReport& failure, std::span<const Row> rows);

}  // namespace failure_words
