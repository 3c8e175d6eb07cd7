#pragma once

#include <QString>

class PreferenceStore;

// Preference writes of the sign-in that fail loudly: a store that was never
// opened, or a value the store's file did not take, throws, so no step reports
// success over a value that was lost.
namespace otpstore {

PreferenceStore& opened();
void writeText(PreferenceStore& store, const QString& key, const QString& value);
void writeFlag(PreferenceStore& store, const QString& key, bool value);

}  // namespace otpstore
