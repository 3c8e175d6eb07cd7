#pragma once

#include <optional>

#include <QString>

#include "support/failure.h"

// What the code screen tells the user when a request fails.
namespace otp_messages {

// A thrown failure's message, chosen by the words it shows (the first that
// matches wins); none when no word matches.
std::optional<QString> forFailure(const FailureReport& failure);
// The code login's message: a matching word's, else its own general message.
QString forLoginFailure(const FailureReport& failure);

}  // namespace otp_messages
