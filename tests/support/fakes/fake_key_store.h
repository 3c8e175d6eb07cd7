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

  // The answer is settled on the call and handed over on a later turn, so a
  // store dropped meanwhile is never touched again.
  QCoro::Task<platform::KeyStoreReply> readKey(QString account) override {
    using Status = platform::KeyStoreReply::Status;
    if (!available) return later(unavailable());
    if (!keys.contains(account)) return later(platform::KeyStoreReply{Status::NotFound, {}, {}});
    return later(platform::KeyStoreReply{Status::Ok, keys.value(account), {}});
  }

  QCoro::Task<platform::KeyStoreReply> writeKey(QString account, QByteArray key) override {
    if (!available) return later(unavailable());
    keys.insert(account, key);
    return later(platform::KeyStoreReply{platform::KeyStoreReply::Status::Ok, {}, {}});
  }

 private:
  static QCoro::Task<platform::KeyStoreReply> later(platform::KeyStoreReply reply) {
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    co_return reply;
  }
  static platform::KeyStoreReply unavailable() {
    return {platform::KeyStoreReply::Status::Unavailable, {}, QStringLiteral("fake: no secret store")};
  }
};
