#pragma once

class PreferenceStore;
class QTemporaryDir;

// Opens the process-wide preference store on a file in `folder` and points the
// `preferences` handle at it, as the start-up sequence does.
PreferenceStore* openTestPreferences(const QTemporaryDir& folder);
