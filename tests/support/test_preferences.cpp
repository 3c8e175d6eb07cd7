#include "support/test_preferences.h"

#include <QTemporaryDir>

#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "support/await.h"

PreferenceStore* openTestPreferences(const QTemporaryDir& folder) {
  PreferenceStore::useFileForTesting(folder.filePath(QStringLiteral("shared_preferences.json")));
  preferences = awaitTask(PreferenceStore::reopenForTesting());
  preferences->askForProtectionKey();
  // Protected values set next are then sealed into the file at once, as a
  // test that restarts the client expects.
  waitUntil([] { return !preferences->awaitsProtectionKey(); });
  return preferences;
}
