#include <gtest/gtest.h>

#include <chrono>

#include "platform/protection_key.h"
#include "preference_fixture.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

namespace {

using namespace std::chrono_literals;

// A secret store that answers only after `delay` on the clock, as a keyring
// does that is started on demand or waits for the user to make a new one.
class SlowKeyStore : public platform::ProtectedKeyStore {
 public:
  explicit SlowKeyStore(std::chrono::milliseconds delay) : m_delay(delay) {}
  QCoro::Task<platform::KeyStoreReply> readKey(QString account) override {
    co_await Clock::current().sleep(m_delay);
    platform::KeyStoreReply reply = co_await m_keys.readKey(std::move(account));
    ++answers;
    co_return reply;
  }
  QCoro::Task<platform::KeyStoreReply> writeKey(QString account, QByteArray key) override {
    co_await Clock::current().sleep(m_delay);
    platform::KeyStoreReply reply = co_await m_keys.writeKey(std::move(account), std::move(key));
    ++answers;
    co_return reply;
  }
  int answers = 0;

 private:
  std::chrono::milliseconds m_delay;
  FakeKeyStore m_keys;
};

using SlowKeyStoreTest = PreferenceFixture;

TEST_F(SlowKeyStoreTest, TheStoreOpensWithoutAKeyOnceTheWaitIsOverAndALateAnswerChangesNothing) {
  ManualClock clock;
  SlowKeyStore slow(kProtectionKeyWait * 10);
  LogCapture log;
  bool opened = false;
  std::unique_ptr<PreferenceStore> store;
  auto open = [&]() -> QCoro::Task<> {
    store = co_await PreferenceStore::open(path(), &slow);
    opened = true;
  };
  QCoro::Task<> opening = open();
  clock.advance(kProtectionKeyWait - 1ms);
  QCoreApplication::processEvents();
  EXPECT_FALSE(opened);
  clock.advance(1ms);
  ASSERT_TRUE(waitUntil([&] { return opened; }));
  EXPECT_TRUE(log.anyContains(QStringLiteral("No secret store available (no answer within 3000 ms)")));
  EXPECT_TRUE(store->setString("accessToken", "memory-only-token"));
  EXPECT_EQ(store->getString("accessToken"), "memory-only-token");
  EXPECT_FALSE(fileBytes().contains("memory-only"));

  // The store answers long after: the open store keeps its values in memory.
  // The late read finds no key, and the late write stores a new one.
  clock.advance(kProtectionKeyWait * 10);
  ASSERT_TRUE(waitUntil([&] { return slow.answers == 1; }));
  clock.advance(kProtectionKeyWait * 10);
  ASSERT_TRUE(waitUntil([&] { return slow.answers == 2; }));
  EXPECT_TRUE(store->setString("refreshToken", "memory-only-refresh"));
  EXPECT_FALSE(fileBytes().contains("memory-only"));
}

TEST_F(SlowKeyStoreTest, AStoreThatAnswersWithinTheWaitSealsAsUsual) {
  ManualClock clock;
  SlowKeyStore slow(kProtectionKeyWait / 4);
  bool opened = false;
  std::unique_ptr<PreferenceStore> store;
  auto open = [&]() -> QCoro::Task<> {
    store = co_await PreferenceStore::open(path(), &slow);
    opened = true;
  };
  QCoro::Task<> opening = open();
  clock.advance(kProtectionKeyWait / 4);  // the read: no key yet
  QCoreApplication::processEvents();
  clock.advance(kProtectionKeyWait / 4);  // the new key written
  ASSERT_TRUE(waitUntil([&] { return opened; }));
  EXPECT_TRUE(store->setString("accessToken", "sealed-token"));
  EXPECT_TRUE(fileObject().contains("accessToken"));
  EXPECT_FALSE(fileBytes().contains("sealed-token"));
}

}  // namespace
