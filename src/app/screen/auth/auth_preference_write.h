#pragma once

#include <QString>

// Writes of the sign-in screens to the preference store. A write the store
// does not take (or a store that was never opened) throws MessageException,
// which ends the sign-in step like any other failure; writes made before it stay.
namespace auth_preferences {

void writeText(const QString& key, const QString& value);
void writeBool(const QString& key, bool value);

}  // namespace auth_preferences
