#pragma once

#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>

namespace platform {
class ProtectedKeyStore;
}

// The key that seals the preference store's protected values: read from
// `keyStore`, or made and put there on first use. nullopt, with a warning
// logged, when no key store answers (`keyStore` may be nullptr).
QCoro::Task<std::optional<QByteArray>> fetchProtectionKey(platform::ProtectedKeyStore* keyStore);
