/*
 * Writes single values to the preference store and turns a refusal into an exception. Both writers
 * pass the store's result to check, which throws or else reports the key to the test observer.
 */
#include "session/session_preferences.h"

#include "platform/preferences.h"
#include "support/failure.h"

namespace session_preferences {
namespace {

std::function<void(const QString&)>& writeObserver() {
  static std::function<void(const QString&)> observer;
  return observer;
}

void check(bool taken, const QString& key) {
  // Throwing first keeps refused keys from the observer.
  if (!taken) throw MessageException(QStringLiteral("The preference store did not take \"") + key + QLatin1Char('"'));
  if (writeObserver()) writeObserver()(key);
}

}  // namespace

void writeText(const QString& key, const QString& value) { check(openPreferences().setString(key, value), key); }

void writeBool(const QString& key, bool value) { check(openPreferences().setBool(key, value), key); }

void observeWritesForTesting(std::function<void(const QString& key)> observer) {
  writeObserver() = std::move(observer);
}

}  // namespace session_preferences
