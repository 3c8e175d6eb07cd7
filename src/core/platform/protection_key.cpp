#include "platform/protection_key.h"

#include <algorithm>
#include <coroutine>
#include <functional>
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

// What the store gave: a key (read, or made and stored by this call), or why none.
struct StoreAnswer {
  Key key;
  bool made = false;
  QString reason;
};

// The answer, settled by whichever comes first: the store's answer or the end
// of the wait.
struct KeyRace {
  std::optional<StoreAnswer> answer;
  std::coroutine_handle<> waiting;
  std::optional<Clock::TimerId> limit;
  QDateTime deadline;
  std::function<void(QByteArray)> keyStoredLater;

  // Ends the wait after `wait`, or at the deadline when that comes first.
  void waitAtMost(std::chrono::milliseconds wait, const QString& reason, const std::shared_ptr<KeyRace>& self) {
    if (answer) return;
    if (limit) Clock::current().cancel(*limit);
    const qint64 left = std::max<qint64>(0, Clock::current().now().msecsTo(deadline));
    limit = Clock::current().callAfter(std::min(wait, std::chrono::milliseconds(left)), [self, reason] {
      self->limit.reset();
      self->settle(StoreAnswer{std::nullopt, false, reason});
    });
  }

  void settle(StoreAnswer given) {
    if (answer) {
      // Too late for the waiting caller, who went on without a key. A key
      // made now sealed nothing before it, so the caller can still take it up.
      if (given.made && given.key && keyStoredLater) keyStoredLater(*given.key);
      return;
    }
    answer = std::move(given);
    if (limit) Clock::current().cancel(*limit);
    if (waiting) std::exchange(waiting, {}).resume();
  }
};

// The store is asked a second time only while it lives: the caller may have
// stopped waiting, and the store gone with it, before the first answer came.
QCoro::Task<StoreAnswer> readOrCreateKey(platform::ProtectedKeyStore* keyStore, std::shared_ptr<KeyRace> race) {
  const std::weak_ptr<const void> storeLives = keyStore->lifetime();
  const platform::KeyStoreReply stored = co_await keyStore->readKey(kAccount);
  if (storeLives.expired()) co_return StoreAnswer{std::nullopt, false, QStringLiteral("the secret store went away")};
  if (stored.status == Status::Unavailable) co_return StoreAnswer{std::nullopt, false, stored.detail};
  if (stored.status == Status::Ok) {
    // A key of another size is not ours to overwrite; the values it sealed stay as they are.
    if (stored.key.size() != ValueSealer::kKeyBytes)
      co_return StoreAnswer{std::nullopt, false, QStringLiteral("malformed key")};
    co_return StoreAnswer{stored.key, false, {}};
  }
  const QByteArray created = ValueSealer::randomKey();
  race->waitAtMost(kNewProtectionKeyWait,
                   QStringLiteral("the new key was not stored within %1 ms").arg(kNewProtectionKeyWait.count()), race);
  const platform::KeyStoreReply written = co_await keyStore->writeKey(kAccount, created);
  if (written.status != Status::Ok) co_return StoreAnswer{std::nullopt, false, written.detail};
  co_return StoreAnswer{created, true, {}};
}

struct KeyRaceSettled {
  KeyRace* race;
  bool await_ready() const noexcept { return race->answer.has_value(); }
  void await_suspend(std::coroutine_handle<> waiting) { race->waiting = waiting; }
  void await_resume() const noexcept {}
};

// Asks the store on its own, so that the wait can end without it. A key
// store that throws counts as none, so the preference store still opens.
QCoro::Task<> askStore(platform::ProtectedKeyStore* keyStore, std::shared_ptr<KeyRace> race) {
  try {
    StoreAnswer answer = co_await readOrCreateKey(keyStore, race);
    race->settle(std::move(answer));
  } catch (...) {
    race->settle(StoreAnswer{std::nullopt, false, currentFailureText()});
  }
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> fetchProtectionKey(platform::ProtectedKeyStore* keyStore,
                                                          std::chrono::milliseconds limit,
                                                          std::function<void(QByteArray)> keyStoredLater) {
  if (!keyStore) co_return keepInMemory(QStringLiteral("none registered"));
  auto race = std::make_shared<KeyRace>();
  race->keyStoredLater = std::move(keyStoredLater);
  race->deadline = Clock::current().now().addMSecs(limit.count());
  race->waitAtMost(limit, QStringLiteral("no answer within %1 ms").arg(limit.count()), race);
  startDetached(askStore(keyStore, race), QStringLiteral("the secret store"));
  KeyRaceSettled settled{race.get()};
  co_await settled;
  const StoreAnswer answer = *race->answer;
  if (!answer.key) co_return keepInMemory(answer.reason);
  co_return answer.key;
}

QCoro::Task<bool> replaceProtectionKey(platform::ProtectedKeyStore* keyStore, QByteArray key) {
  try {
    const platform::KeyStoreReply written = co_await keyStore->writeKey(kAccount, std::move(key));
    if (written.status == Status::Ok) co_return true;
    logLine(QStringLiteral("❌ The secret store did not take a new protection key: ") + written.detail);
  } catch (...) {
    logLine(QStringLiteral("❌ The secret store did not take a new protection key: ") + currentFailureText());
  }
  co_return false;
}
