/*
 * Gives sign-in code checked access to the preference store: opened() returns the global store or
 * throws, callers pass that reference to the writers, and require() turns a refused write into an
 * exception naming the key.
 */
#include "screen/auth/otp_store_writes.h"

#include "constant/preferences.h"
#include "support/failure.h"

namespace otpstore {
namespace {
void require(bool written, const QString& key) {
  if (!written) throw MessageException(QStringLiteral("The preference store did not take \"") + key + QLatin1Char('"'));
}
}  // namespace

PreferenceStore& opened() {
  if (!preferences) throw MessageException(QStringLiteral("The preference store is not open"));
  return *preferences;
}

void writeText(PreferenceStore& store, const QString& key, const QString& value) {
  require(store.setString(key, value), key);
}

void writeFlag(PreferenceStore& store, const QString& key, bool value) { require(store.setBool(key, value), key); }

}  // namespace otpstore
