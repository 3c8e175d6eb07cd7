#pragma once

#include <chrono>

#include "platform/protected_key_store.h"
#include "support/clock.h"
#include "support/fakes/fake_key_store.h"

// A secret store that answers only after a while on the clock, as a keyring
// does that is started on demand or waits for the user to make a new one.
class SlowKeyStore : public platform::ProtectedKeyStore {
 public:
  SlowKeyStore(std::chrono::milliseconds readDelay, std::chrono::milliseconds writeDelay)
      : m_readDelay(readDelay), m_writeDelay(writeDelay) {}
  QCoro::Task<platform::KeyStoreReply> readKey(QString account) override {
    co_await Clock::current().sleep(m_readDelay);
    platform::KeyStoreReply reply = co_await keys.readKey(std::move(account));
    ++answers;
    co_return reply;
  }
  QCoro::Task<platform::KeyStoreReply> writeKey(QString account, QByteArray key) override {
    co_await Clock::current().sleep(m_writeDelay);
    platform::KeyStoreReply reply = co_await keys.writeKey(std::move(account), std::move(key));
    ++answers;
    co_return reply;
  }
  FakeKeyStore keys;  // what the store holds
  int answers = 0;

 private:
  std::chrono::milliseconds m_readDelay;
  std::chrono::milliseconds m_writeDelay;
};
