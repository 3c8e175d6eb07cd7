#include <gtest/gtest.h>

#include <chrono>

#include "platform/protection_key.h"
#include "preference_fixture.h"
#include "slow_key_store.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

namespace {

using namespace std::chrono_literals;

// Answers that it holds no key after a while on the clock, and is not touched
// again once asked.
class LateEmptyKeyStore : public platform::ProtectedKeyStore {
 public:
  QCoro::Task<platform::KeyStoreReply> readKey(QString) override { return noKeyAfter(kProtectionKeyWait); }
  QCoro::Task<platform::KeyStoreReply> writeKey(QString, QByteArray) override {
    return noKeyAfter(std::chrono::milliseconds(0));
  }

 private:
  static QCoro::Task<platform::KeyStoreReply> noKeyAfter(std::chrono::milliseconds delay) {
    co_await Clock::current().sleep(delay);
    co_return platform::KeyStoreReply{platform::KeyStoreReply::Status::NotFound, {}, {}};
  }
};

class SlowKeyStoreTest : public PreferenceFixture {
 protected:
  // Opens the store with `keys` on its own: `store` and `opened` tell when it has.
  QCoro::Task<> open(SlowKeyStore& keys) {
    store = co_await PreferenceStore::open(path(), &keys);
    opened = true;
  }
  // Opens the store with `keys`, moving the clock on by `wait` once the store
  // has given `answersFirst` answers.
  void openWaitingOut(SlowKeyStore& keys, std::chrono::milliseconds wait, int answersFirst = 0) {
    QCoro::Task<> opening = open(keys);
    clock.advance(0ms);
    EXPECT_TRUE(waitUntil([&] { return keys.answers == answersFirst; }));
    clock.advance(wait - 1ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);
    clock.advance(1ms);
    EXPECT_TRUE(waitUntil([&] { return opened; }));
  }
  ManualClock clock;
  std::unique_ptr<PreferenceStore> store;
  bool opened = false;
};

TEST_F(SlowKeyStoreTest, ALateKeyFoundInTheStoreIsLeftAloneAndItsValuesStaySealed) {
  SlowKeyStore slow(kProtectionKeyWait * 10, 0ms);
  {
    auto earlier = openStore(slow.keys);  // an earlier run, whose store answered at once
    earlier->setString("accessToken", "sealed-earlier");
  }
  const QJsonValue sealedEarlier = fileObject().value("accessToken");
  LogCapture log;
  openWaitingOut(slow, kProtectionKeyWait);
  ASSERT_TRUE(store);
  EXPECT_TRUE(log.anyContains(QStringLiteral("No secret store available (no answer within 3000 ms)")));
  EXPECT_FALSE(store->containsKey("accessToken"));
  EXPECT_TRUE(store->setString("refreshToken", "memory-only-refresh"));

  clock.advance(kProtectionKeyWait * 10);
  ASSERT_TRUE(waitUntil([&] { return slow.answers == 1; }));
  EXPECT_FALSE(store->containsKey("accessToken"));
  EXPECT_TRUE(store->setString("fcm_token", "memory-only-push"));
  EXPECT_FALSE(fileBytes().contains("memory-only"));
  EXPECT_FALSE(fileObject().contains("fcm_token"));
  EXPECT_EQ(fileObject().value("accessToken"), sealedEarlier);

  auto later = openStore(slow.keys);  // the next run, with the store answering
  EXPECT_EQ(later->getString("accessToken"), "sealed-earlier");
}

TEST_F(SlowKeyStoreTest, AKeyStoredOnlyAfterTheWaitSealsWhatTheRunKeptInMemory) {
  SlowKeyStore slow(0ms, kProtectionKeyWait * 10);  // no key yet; storing the new one waits
  // A protected value in clear has the store wait for a key to seal it with.
  writeFile(QJsonObject{{"userId", "7"}, {"fcm_token", "plain-push"}});
  LogCapture waited;
  openWaitingOut(slow, kNewProtectionKeyWait, 1);
  ASSERT_TRUE(store);
  EXPECT_TRUE(waited.anyContains(
      QStringLiteral("(the new key was not stored within %1 ms)").arg(kNewProtectionKeyWait.count())));
  EXPECT_EQ(store->getString("fcm_token"), "plain-push");
  EXPECT_FALSE(fileObject().contains("fcm_token"));
  EXPECT_TRUE(store->setString("accessToken", "kept-token"));
  EXPECT_FALSE(fileObject().contains("accessToken"));

  LogCapture log;
  clock.advance(kProtectionKeyWait * 10);
  ASSERT_TRUE(waitUntil([&] { return slow.answers == 2; }));
  EXPECT_TRUE(log.anyContains(QStringLiteral("answered late")));
  EXPECT_TRUE(fileObject().contains("accessToken"));
  EXPECT_FALSE(fileBytes().contains("kept-token"));
  EXPECT_TRUE(fileObject().value("fcm_token").isObject());
  EXPECT_FALSE(fileBytes().contains("plain-push"));
  EXPECT_TRUE(store->setString("refreshToken", "kept-refresh"));
  EXPECT_TRUE(fileObject().contains("refreshToken"));

  expectStrings(
      *openStore(slow.keys),
      {{"accessToken", "kept-token"}, {"refreshToken", "kept-refresh"}, {"fcm_token", "plain-push"}, {"userId", "7"}});
}

TEST_F(SlowKeyStoreTest, AStoreThatAnswersWithinTheWaitSealsAsUsual) {
  SlowKeyStore slow(kProtectionKeyWait / 2, kNewProtectionKeyWait / 2);
  QCoro::Task<> opening = open(slow);
  ASSERT_TRUE(opened) << "nothing protected on file";
  store->askForProtectionKey();
  clock.advance(kProtectionKeyWait / 2);  // the read: no key yet
  QCoreApplication::processEvents();
  clock.advance(kNewProtectionKeyWait / 2);  // the new key stored
  ASSERT_TRUE(waitUntil([&] { return opened && !store->awaitsProtectionKey(); }));
  EXPECT_TRUE(store->setString("accessToken", "sealed-token"));
  EXPECT_TRUE(fileObject().contains("accessToken"));
  EXPECT_FALSE(fileBytes().contains("sealed-token"));
}

TEST_F(SlowKeyStoreTest, AStoreGoneBeforeItAnswersIsNotAskedAgain) {
  auto keys = std::make_unique<LateEmptyKeyStore>();
  LogCapture log;
  QCoro::Task<std::optional<QByteArray>> fetching = fetchProtectionKey(keys.get(), kProtectionKeyWait / 2);
  clock.advance(kProtectionKeyWait / 2);  // the caller stops waiting
  EXPECT_EQ(awaitTask(std::move(fetching)), std::nullopt);
  keys.reset();  // and drops the store before its answer comes
  clock.advance(kProtectionKeyWait);
  EXPECT_TRUE(log.anyContains(QStringLiteral("No secret store available (no answer within 1500 ms)")));
  EXPECT_FALSE(log.anyContains(QStringLiteral("answered late")));
}

}  // namespace
