/*
 * Both writers look up the global store through store() on every call, so a missing store throws
 * before a write is tried, and check() turns a refused write into an exception naming its key.
 */
#include "screen/auth/auth_preference_write.h"

#include "constant/preferences.h"
#include "support/failure.h"

namespace auth_preferences {
namespace {

PreferenceStore& store() {
  if (!preferences) throw MessageException(QStringLiteral("the preference store is not open"));
  return *preferences;
}

void check(bool taken, const QString& key) {
  if (!taken) throw MessageException(QStringLiteral("the preference \"") + key + QStringLiteral("\" was not stored"));
}

}  // namespace

void writeText(const QString& key, const QString& value) { check(store().setString(key, value), key); }

void writeBool(const QString& key, bool value) { check(store().setBool(key, value), key); }

}  // namespace auth_preferences
