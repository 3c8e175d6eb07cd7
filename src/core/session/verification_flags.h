#pragma once

#include <QString>

// Whether the phone number and the e-mail address count as verified, kept per
// account: "isPhoneVerified.<userId>" and "isEmailVerified.<userId>". The plain
// keys "isPhoneVerified" and "isEmailVerified" mirror the flags of the account
// signed in, so that a flag set by one user never shows for another user of
// the same computer.
namespace verification_flags {

enum class Channel { phone, email };

// The flag of `userId`'s channel; false for an empty user id or when not stored.
bool isVerified(Channel channel, const QString& userId);
// The flag of the account signed in (the stored "userId"); false when none is.
bool isVerifiedForSignedIn(Channel channel);
// Stores the flag of `userId`'s channel as true, and the plain key for the
// account signed in; false when the store refused it.
bool markVerified(Channel channel, const QString& userId);
// Sets the plain keys to `userId`'s flags (removed when not verified).
void mirrorFor(const QString& userId);

}  // namespace verification_flags
