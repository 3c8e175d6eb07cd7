#pragma once

#include <qcoro/qcorotimer.h>
#include <QMap>

#include "platform/protected_key_store.h"

// A secret store in memory that, like a real one, answers on a later turn of
// the event loop. `available = false` makes it answer like a session without
// any secret store.
class FakeKeyStore : public platform::ProtectedKeyStore {
 public:
  bool available = true;
  QMap<QString, QByteArray> keys;

  QCoro::Task<platform::KeyStoreReply> readKey(QString account) override {
    using Status = platform::KeyStoreReply::Status;
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!available) co_return unavailable();
    if (!keys.contains(account)) co_return platform::KeyStoreReply{Status::NotFound, {}, {}};
    co_return platform::KeyStoreReply{Status::Ok, keys.value(account), {}};
  }

  QCoro::Task<platform::KeyStoreReply> writeKey(QString account, QByteArray key) override {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!available) co_return unavailable();
    keys.insert(account, key);
    co_return platform::KeyStoreReply{platform::KeyStoreReply::Status::Ok, {}, {}};
  }

 private:
  static platform::KeyStoreReply unavailable() {
    return {platform::KeyStoreReply::Status::Unavailable, {}, QStringLiteral("fake: no secret store")};
  }
};
