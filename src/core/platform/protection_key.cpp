#include "platform/protection_key.h"

#include "platform/protected_key_store.h"
#include "platform/value_sealer.h"
#include "support/failure.h"
#include "support/log.h"

namespace {

using Status = platform::KeyStoreReply::Status;

const QString kAccount = QStringLiteral("preference-store-key");

std::optional<QByteArray> keepInMemory(const QString& reason) {
  logLine(QStringLiteral("⚠️ No secret store available (") + reason +
          QStringLiteral("): protected preferences are kept in memory for this run only"));
  return std::nullopt;
}

QCoro::Task<std::optional<QByteArray>> readOrCreateKey(platform::ProtectedKeyStore& keyStore) {
  const platform::KeyStoreReply stored = co_await keyStore.readKey(kAccount);
  if (stored.status == Status::Unavailable) co_return keepInMemory(stored.detail);
  if (stored.status == Status::Ok) {
    // A key of another size is not ours to overwrite; the values it sealed stay as they are.
    if (stored.key.size() != ValueSealer::kKeyBytes) co_return keepInMemory(QStringLiteral("malformed key"));
    co_return stored.key;
  }
  const QByteArray created = ValueSealer::randomKey();
  if (created.isEmpty()) co_return keepInMemory(QStringLiteral("no randomness for a key"));
  const platform::KeyStoreReply written = co_await keyStore.writeKey(kAccount, created);
  if (written.status != Status::Ok) co_return keepInMemory(written.detail);
  co_return created;
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> fetchProtectionKey(platform::ProtectedKeyStore* keyStore) {
  if (!keyStore) co_return keepInMemory(QStringLiteral("none registered"));
  // A key store that throws counts as none, so the preference store still opens.
  try {
    co_return co_await readOrCreateKey(*keyStore);
  } catch (...) {
    co_return keepInMemory(currentFailureText());
  }
}
