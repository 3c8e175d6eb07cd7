#pragma once

#include <QMap>

#include "platform/protected_key_store.h"

// A secret store in memory. `available = false` makes it answer like a session
// without any secret store.
class FakeKeyStore : public platform::ProtectedKeyStore {
 public:
  bool available = true;
  QMap<QString, QByteArray> keys;
  int writes = 0;

  QCoro::Task<platform::KeyStoreReply> readKey(QString account) override {
    using Status = platform::KeyStoreReply::Status;
    if (!available) co_return platform::KeyStoreReply{Status::Unavailable, {}, QStringLiteral("fake: no store")};
    if (!keys.contains(account)) co_return platform::KeyStoreReply{Status::NotFound, {}, {}};
    co_return platform::KeyStoreReply{Status::Ok, keys.value(account), {}};
  }

  QCoro::Task<platform::KeyStoreReply> writeKey(QString account, QByteArray key) override {
    using Status = platform::KeyStoreReply::Status;
    if (!available) co_return platform::KeyStoreReply{Status::Unavailable, {}, QStringLiteral("fake: no store")};
    ++writes;
    keys.insert(account, key);
    co_return platform::KeyStoreReply{Status::Ok, {}, {}};
  }
};
