#pragma once

#include <QString>

// Whether the value stored under `key` is a secret that never reaches the disk
// in clear: the session tokens and every push-token value.
bool isProtectedPreferenceKey(const QString& key);
