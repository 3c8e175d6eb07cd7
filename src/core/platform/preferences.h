#pragma once

#include <optional>

#include <QString>

#include "platform/preference_store.h"

// The process-wide handle on the preference store, set by the start-up sequence
// once the store is open. nullptr means it was never opened: callers treat that
// as a failure.
extern PreferenceStore* preferences;

// The open store; raises MessageException when it was never opened.
PreferenceStore& openPreferences();

// The stored access token; none while no store is open, since nothing can
// have been stored then.
std::optional<QString> storedAccessToken();
