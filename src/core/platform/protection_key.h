#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>

namespace platform {
class ProtectedKeyStore;
}

// How long the store is waited for. A preference file holding protected
// values keeps start-up, and so the first frame, waiting for the key; a
// keyring that is started on demand, or asks the user to make a new one, may
// take far longer or never answer.
inline constexpr std::chrono::milliseconds kProtectionKeyWait{3000};
// How long storing a new key is waited for, once the store has answered that
// it holds none: a keyring keeping its first key may ask the user for a
// password, which start-up does not wait for.
inline constexpr std::chrono::milliseconds kNewProtectionKeyWait{200};

// The key that seals the preference store's protected values: read from
// `keyStore`, or made and put there on first use. nullopt, with a warning
// logged, when no key store answers within `limit` (`keyStore` may be
// nullptr), or stores a new key within kNewProtectionKeyWait. A store that
// answers later is left to finish on its own; when it then stores a key made
// here, `keyStoredLater` is given that key.
QCoro::Task<std::optional<QByteArray>> fetchProtectionKey(platform::ProtectedKeyStore* keyStore,
                                                          std::chrono::milliseconds limit = kProtectionKeyWait,
                                                          std::function<void(QByteArray)> keyStoredLater = {});

// Puts `key` into `keyStore` in place of the key kept there, so that nothing
// sealed with the old one opens again; whether the store took it. A store
// that fails or throws counts as not taking it.
QCoro::Task<bool> replaceProtectionKey(platform::ProtectedKeyStore* keyStore, QByteArray key);
