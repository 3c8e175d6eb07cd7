#pragma once

class PreferenceStore;
class QTemporaryDir;

// Opens the process-wide preference store on a file in `folder` and points the
// `preferences` handle at it, as the start-up sequence does, and waits for
// the registered secret store's answer.
PreferenceStore* openTestPreferences(const QTemporaryDir& folder);
