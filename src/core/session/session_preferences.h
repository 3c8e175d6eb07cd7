#pragma once

#include <functional>

#include <QString>

// Writes of the sign-in screens to the preference store. A write the store
// does not take (or a store that was never opened) throws MessageException,
// which ends the sign-in step like any other failure; writes made before it
// stay. No step can then report success over a value that was lost.
namespace session_preferences {

void writeText(const QString& key, const QString& value);
void writeBool(const QString& key, bool value);

// Tests follow the sign-in's writes in the order they happen: `observer` gets
// each key once the store has taken its value. Empty: nobody watches.
void observeWritesForTesting(std::function<void(const QString& key)> observer);

}  // namespace session_preferences
