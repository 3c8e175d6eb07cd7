#pragma once

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>

namespace platform {
class ProtectedKeyStore;
}

// How long the store is waited for. Start-up, and so the first frame, waits
// for the key; a keyring that is started on demand, or asks the user to make
// a new one, may take far longer or never answer.
inline constexpr std::chrono::milliseconds kProtectionKeyWait{3000};

// The key that seals the preference store's protected values: read from
// `keyStore`, or made and put there on first use. nullopt, with a warning
// logged, when no key store answers within `limit` (`keyStore` may be
// nullptr); a store that answers later is left to finish on its own, and a
// key it stores then is found by the next run.
QCoro::Task<std::optional<QByteArray>> fetchProtectionKey(platform::ProtectedKeyStore* keyStore,
                                                          std::chrono::milliseconds limit = kProtectionKeyWait);
