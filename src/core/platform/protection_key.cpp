#include "platform/protection_key.h"

#include <coroutine>
#include <memory>
#include <utility>

#include "platform/protected_key_store.h"
#include "platform/value_sealer.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"

namespace {

using Status = platform::KeyStoreReply::Status;
using Key = std::optional<QByteArray>;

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

// The key, or why there is none, settled by whichever comes first: the
// store's answer or the end of the wait.
struct KeyRace {
  std::optional<Key> key;
  QString reason;  // why there is no key, when `key` holds nullopt
  std::coroutine_handle<> waiting;
  std::optional<Clock::TimerId> limit;

  void settle(Key found, QString why) {
    if (key) return;  // already settled: a late answer is dropped
    key = std::move(found);
    reason = std::move(why);
    if (limit) Clock::current().cancel(*limit);
    if (waiting) std::exchange(waiting, {}).resume();
  }
};

struct KeyRaceSettled {
  KeyRace* race;
  bool await_ready() const noexcept { return race->key.has_value(); }
  void await_suspend(std::coroutine_handle<> waiting) { race->waiting = waiting; }
  void await_resume() const noexcept {}
};

// Asks the store on its own, so that the wait can end without it. A key
// store that throws counts as none, so the preference store still opens.
QCoro::Task<> askStore(platform::ProtectedKeyStore& keyStore, std::shared_ptr<KeyRace> race) {
  try {
    Key key = co_await readOrCreateKey(keyStore);
    race->settle(std::move(key), {});
  } catch (...) {
    race->settle(std::nullopt, currentFailureText());
  }
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> fetchProtectionKey(platform::ProtectedKeyStore* keyStore,
                                                          std::chrono::milliseconds limit) {
  if (!keyStore) co_return keepInMemory(QStringLiteral("none registered"));
  auto race = std::make_shared<KeyRace>();
  race->limit = Clock::current().callAfter(limit, [race, limit] {
    race->limit.reset();
    race->settle(std::nullopt, QStringLiteral("no answer within %1 ms").arg(limit.count()));
  });
  startDetached(askStore(*keyStore, race), QStringLiteral("the secret store"));
  KeyRaceSettled settled{race.get()};
  co_await settled;
  const Key key = *race->key;
  if (!key && !race->reason.isEmpty()) co_return keepInMemory(race->reason);
  co_return key;
}
