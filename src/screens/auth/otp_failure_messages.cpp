/*
 * Turns a failed request into the sentence the user reads, by looking the failure up in a table of
 * words and texts.
 */
#include "auth/otp_failure_messages.h"

#include "api/failure_words.h"

namespace otp_messages {

namespace {

constexpr const char* kSessionExpired = "Session expired. Please login again.";
constexpr const char* kOffline = "No internet connection";

constexpr failure_words::Row kRows[] = {
    {FailureWord::Status401, kSessionExpired},
    {FailureWord::SessionExpired, kSessionExpired},
    {FailureWord::Status500, "Server error or invalid Otp. Please try again later."},
    {FailureWord::HandshakeException, failure_words::kSecureConnectionFailed},
    {FailureWord::SocketException, kOffline},
    {FailureWord::NoInternetConnection, kOffline},
    {FailureWord::TimeoutException, "Request timeout. Please try again."},
};

}  // namespace

std::optional<QString> forFailure(const FailureReport& failure) { return failure_words::firstMatch(failure, kRows); }

// Fills in a general text when no row matches, so the result is never missing; verifyOtp() takes
// an empty message to mean success.
QString forLoginFailure(const FailureReport& failure) {
  return forFailure(failure).value_or(QStringLiteral("Verification failed. Please try again."));
}

}  // namespace otp_messages
