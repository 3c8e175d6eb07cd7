/*
 * Keeps verification flags under one key per account and copies those of one account to the plain
 * keys. Reads go to the account key; the plain keys are only written or removed here. Without an
 * open store, reads give false and writes do nothing.
 */
#include "session/verification_flags.h"

#include "platform/preference_keys.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"

namespace verification_flags {

namespace {

const QString& plainKey(Channel channel) {
  return channel == Channel::phone ? preference_keys::isPhoneVerified : preference_keys::isEmailVerified;
}

QString accountKey(Channel channel, const QString& userId) { return plainKey(channel) + QLatin1Char('.') + userId; }

}  // namespace

bool isVerified(Channel channel, const QString& userId) {
  if (!preferences || userId.isEmpty()) return false;
  return preferences->getBool(accountKey(channel, userId)).value_or(false);
}

bool isVerifiedForSignedIn(Channel channel) {
  if (!preferences) return false;
  // A missing user id becomes an empty text, which isVerified answers with false.
  return isVerified(channel, preferences->getString(preference_keys::userId).value_or(QString()));
}

bool markVerified(Channel channel, const QString& userId) {
  if (!preferences || userId.isEmpty()) return false;
  const bool stored = preferences->setBool(accountKey(channel, userId), true);
  // setBool stands before && so the plain key is written even when the account key was refused;
  // true needs both.
  return preferences->setBool(plainKey(channel), true) && stored;
}

void mirrorFor(const QString& userId) {
  if (!preferences) return;
  for (const Channel channel : {Channel::phone, Channel::email}) {
    // A user with only the phone verified gets the plain phone key set and the plain e-mail key
    // removed, whatever the previous user left.
    if (isVerified(channel, userId))
      preferences->setBool(plainKey(channel), true);
    else
      preferences->remove(plainKey(channel));
  }
}

}  // namespace verification_flags
