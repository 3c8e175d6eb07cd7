#pragma once

#include "platform/preference_store.h"

// The process-wide handle on the preference store, set by the start-up sequence
// once the store is open. nullptr means it was never opened: callers treat that
// as a failure.
extern PreferenceStore* preferences;
