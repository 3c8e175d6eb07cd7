// A preference file without protected values opens without waiting for the
// secret store; the key is asked for when a protected value is first set and
// taken up when the store answers.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "platform/protection_key.h"
#include "preference_fixture.h"
#include "slow_key_store.h"
#include "support/first_frame_gate.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/service_registry.h"

namespace {

using namespace std::chrono_literals;

const QString kStoreKeyAccount = QStringLiteral("preference-store-key");

// The registered key store of the process-wide store: reads go to whichever
// keyring the test points it at, so that a reopen can meet another one, and
// the key made on the way is kept by the first.
class SwitchedKeyStore : public platform::ProtectedKeyStore {
 public:
  platform::ProtectedKeyStore* readTarget = nullptr;
  platform::ProtectedKeyStore* writeTarget = nullptr;
  QCoro::Task<platform::KeyStoreReply> readKey(QString account) override { return readTarget->readKey(account); }
  QCoro::Task<platform::KeyStoreReply> writeKey(QString account, QByteArray key) override {
    return writeTarget->writeKey(account, key);
  }
};

class KeyAfterOpeningTest : public PreferenceFixture {
 protected:
  // Starts opening the store with `keys`; `store` is set once it has opened.
  QCoro::Task<> startOpening(platform::ProtectedKeyStore& keys) {
    store = co_await PreferenceStore::open(path(), &keys);
  }
  // Processes events, running what falls due on the clock now, until `condition` holds.
  bool settleUntil(const std::function<bool()>& condition) {
    return waitUntil([&] {
      clock.advance(0ms);
      return condition();
    });
  }
  ManualClock clock;
  std::unique_ptr<PreferenceStore> store;
};

TEST_F(KeyAfterOpeningTest, AFileWithoutProtectedValuesOpensAtOnceAndSealsWhenTheKeyComes) {
  struct Case {
    const char* what;
    bool fileExists;
    bool keyStoredBefore;  // false: the store holds no key yet and a new one is made
  };
  const Case cases[] = {
      {"no file, a new key", false, false},
      {"no file, the key of an earlier run", false, true},
      {"plain values only, a new key", true, false},
      {"plain values only, the key of an earlier run", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path());
    if (c.fileExists) writeFile(QJsonObject{{"userId", "7"}, {"font_scale", 1.2}});
    SlowKeyStore slow(kProtectionKeyWait / 2, 0ms);
    if (c.keyStoredBefore) slow.keys.keys.insert(kStoreKeyAccount, QByteArray(32, 'e'));
    LogCapture log;
    QCoro::Task<> opening = startOpening(slow);
    ASSERT_TRUE(store) << "opened without asking the secret store";
    EXPECT_TRUE(store->awaitsProtectionKey());
    EXPECT_EQ(store->getString("userId"), c.fileExists ? std::optional<QString>("7") : std::nullopt);
    // Plain values need no key: the secret store is not asked for one.
    EXPECT_TRUE(store->setDouble("font_scale", 1.1));
    clock.advance(kProtectionKeyWait);
    QCoreApplication::processEvents();
    EXPECT_EQ(slow.answers, 0);
    EXPECT_TRUE(store->awaitsProtectionKey());

    // The first protected value asks for it.
    EXPECT_TRUE(store->setString("accessToken", "token-before-key"));
    EXPECT_TRUE(store->setString("fcm_token_device_d1", "push-before-key"));
    EXPECT_TRUE(store->setString("userId", "8"));
    EXPECT_EQ(store->getString("accessToken"), "token-before-key");
    EXPECT_EQ(fileObject().value("userId"), "8");
    EXPECT_FALSE(fileObject().contains("accessToken")) << "in memory only until the key comes";
    EXPECT_FALSE(fileObject().contains("fcm_token_device_d1"));

    clock.advance(kProtectionKeyWait / 2);
    ASSERT_TRUE(settleUntil([&] { return !store->awaitsProtectionKey(); }));
    EXPECT_TRUE(slow.keys.keys.contains(kStoreKeyAccount));
    EXPECT_TRUE(fileObject().value("accessToken").isObject());
    EXPECT_TRUE(fileObject().value("fcm_token_device_d1").isObject());
    EXPECT_FALSE(fileBytes().contains("before-key"));
    EXPECT_TRUE(log.contains(
        QStringLiteral("✅ The secret store answered: protected preferences kept until now are sealed in the file")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("No secret store available")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("answered late")));
    EXPECT_TRUE(store->setString("refreshToken", "refresh-after-key"));
    EXPECT_TRUE(fileObject().value("refreshToken").isObject()) << "sealed at once now";

    store.reset();
    expectStrings(*openStore(slow.keys), {{"accessToken", "token-before-key"},
                                          {"fcm_token_device_d1", "push-before-key"},
                                          {"refreshToken", "refresh-after-key"},
                                          {"userId", "8"}});
  }
}

// The host closes the gate until its first frame is out: the secret store is
// not even asked before then.
TEST_F(KeyAfterOpeningTest, TheKeyIsAskedForOnlyOnceTheFirstFrameIsOut) {
  struct GateClosed {
    GateClosed() { first_frame_gate::close(); }
    ~GateClosed() { first_frame_gate::open(); }
  };
  auto gate = std::make_unique<GateClosed>();
  SlowKeyStore slow(0ms, 0ms);
  QCoro::Task<> opening = startOpening(slow);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->setString("accessToken", "token-before-frame"));
  clock.advance(kProtectionKeyWait * 2);
  QCoreApplication::processEvents();
  EXPECT_EQ(slow.answers, 0);
  EXPECT_TRUE(store->awaitsProtectionKey());
  EXPECT_FALSE(fileObject().contains("accessToken"));

  gate.reset();
  ASSERT_TRUE(settleUntil([&] { return !store->awaitsProtectionKey(); }));
  EXPECT_EQ(slow.answers, 2) << "read, then the new key stored";
  EXPECT_TRUE(fileObject().value("accessToken").isObject());
}

TEST_F(KeyAfterOpeningTest, AFileWithAProtectedValueWaitsForTheKeyToOpen) {
  struct Case {
    const char* what;
    bool sealed;  // else the value stands in clear
    const char* accessToken;
  };
  const Case cases[] = {{"a sealed value", true, "sealed-access"},
                        {"a protected value in clear", false, "plain-access"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path());
    keyStore.keys.clear();
    if (c.sealed)
      openStore()->setString("accessToken", c.accessToken);
    else
      writeFile(QJsonObject{{"accessToken", c.accessToken}, {"userId", "1"}});
    SlowKeyStore slow(kProtectionKeyWait / 2, 0ms);
    slow.keys.keys = keyStore.keys;
    QCoro::Task<> opening = startOpening(slow);
    clock.advance(kProtectionKeyWait / 2 - 1ms);
    QCoreApplication::processEvents();
    EXPECT_FALSE(store) << "waits for the key";
    clock.advance(1ms);
    ASSERT_TRUE(settleUntil([&] { return store != nullptr; }));
    EXPECT_FALSE(store->awaitsProtectionKey());
    EXPECT_EQ(store->getString("accessToken"), c.accessToken);
    EXPECT_TRUE(fileObject().value("accessToken").isObject());
    EXPECT_FALSE(fileBytes().contains(c.accessToken));
    store.reset();
  }
}

TEST_F(KeyAfterOpeningTest, WithoutAnAnswerTheValuesStayInMemoryUntilAKeyIsStoredLate) {
  SlowKeyStore slow(kProtectionKeyWait * 2, 0ms);  // no key yet, and a slow first answer
  LogCapture log;
  QCoro::Task<> opening = startOpening(slow);
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->setString("accessToken", "memory-token"));

  clock.advance(kProtectionKeyWait);
  EXPECT_TRUE(
      log.contains(QStringLiteral("⚠️ No secret store available (no answer within 3000 ms): protected "
                                  "preferences are kept in memory for this run only")));
  EXPECT_FALSE(store->awaitsProtectionKey());
  EXPECT_TRUE(store->setString("refreshToken", "memory-refresh"));
  EXPECT_FALSE(fileBytes().contains("memory-"));

  // The store answers at last that it holds no key, and keeps the one made then.
  clock.advance(kProtectionKeyWait);
  ASSERT_TRUE(settleUntil([&] { return slow.answers == 2 && fileObject().contains("refreshToken"); }));
  EXPECT_TRUE(log.anyContains(QStringLiteral("answered late")));
  EXPECT_TRUE(fileObject().value("accessToken").isObject());
  EXPECT_FALSE(fileBytes().contains("memory-"));
  store.reset();
  expectStrings(*openStore(slow.keys), {{"accessToken", "memory-token"}, {"refreshToken", "memory-refresh"}});
}

TEST_F(KeyAfterOpeningTest, ADroppedStoreIsNotTouchedWhenItsKeyComes) {
  SlowKeyStore slow(kProtectionKeyWait / 2, 0ms);
  QCoro::Task<> opening = startOpening(slow);
  ASSERT_TRUE(store);
  store->setString("accessToken", "never-sealed");
  store.reset();
  clock.advance(kProtectionKeyWait / 2);
  ASSERT_TRUE(settleUntil([&] { return slow.answers == 2; }));
  QCoreApplication::processEvents();
  EXPECT_TRUE(slow.keys.keys.contains(kStoreKeyAccount));
  EXPECT_FALSE(fileObject().contains("accessToken"));
}

// The process-wide store opened on a file without protected values, and
// opened again while its first fetch is still under way, on a file sealed
// with another keyring's key that does not answer in time: the first fetch's
// key belongs to the first opening and is never taken up by the second,
// whether it comes while the second waits or after it has given up.
TEST_F(KeyAfterOpeningTest, AReopenDoesNotTakeUpTheKeyOfAnEarlierOpening) {
  const std::chrono::milliseconds firstAnswers[] = {kProtectionKeyWait / 2, kProtectionKeyWait * 3 / 2};
  for (const std::chrono::milliseconds firstAnswer : firstAnswers) {
    SCOPED_TRACE(firstAnswer.count());
    ServiceRegistry::instance().clear();
    QFile::remove(path());
    keyStore.keys.clear();
    openStore()->setString("accessToken", "sealed-by-the-other-keyring");
    const QJsonObject sealedFile = fileObject();
    QFile::remove(path());

    SlowKeyStore first(firstAnswer, 0ms);               // no key yet: makes one
    SlowKeyStore second(kProtectionKeyWait * 10, 0ms);  // holds the file's key, too slow
    second.keys.keys = keyStore.keys;
    auto switched = std::make_unique<SwitchedKeyStore>();
    SwitchedKeyStore* registered = switched.get();
    ServiceRegistry::instance().put<platform::ProtectedKeyStore>(std::move(switched));
    PreferenceStore::useFileForTesting(path());
    registered->readTarget = &first;
    registered->writeTarget = &first;
    PreferenceStore* shared = awaitTask(PreferenceStore::reopenForTesting());
    ASSERT_TRUE(shared->awaitsProtectionKey());
    shared->askForProtectionKey();

    writeFile(sealedFile);
    registered->readTarget = &second;
    LogCapture log;
    QCoro::Task<PreferenceStore*> reopening = PreferenceStore::reopenForTesting();
    const bool firstAnswersMeanwhile = firstAnswer < kProtectionKeyWait;
    if (firstAnswersMeanwhile) {
      clock.advance(firstAnswer);
      ASSERT_TRUE(settleUntil([&] { return first.answers == 2; })) << "the first keyring stored its new key";
      EXPECT_TRUE(shared->keys().isEmpty()) << "the second opening still waits";
      clock.advance(kProtectionKeyWait - firstAnswer);  // the second keyring's wait ends
      EXPECT_EQ(awaitTask(std::move(reopening)), shared);
    } else {
      clock.advance(kProtectionKeyWait);
      EXPECT_EQ(awaitTask(std::move(reopening)), shared);
      clock.advance(firstAnswer - kProtectionKeyWait);
      ASSERT_TRUE(settleUntil([&] { return first.answers == 2; })) << "the first keyring stored its new key";
    }
    QCoreApplication::processEvents();

    EXPECT_FALSE(shared->containsKey("accessToken"));
    EXPECT_FALSE(log.anyContains(QStringLiteral("could not be opened")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("✅ The secret store answered")));
    EXPECT_TRUE(shared->setString("refreshToken", "kept-in-memory"));
    EXPECT_FALSE(fileObject().contains("refreshToken")) << "no key was taken up";
    EXPECT_EQ(fileObject().value("accessToken"), sealedFile.value("accessToken"));
    EXPECT_EQ(openStore(second.keys)->getString("accessToken"), "sealed-by-the-other-keyring");

    clock.advance(kProtectionKeyWait * 10);  // the second keyring's answer, long after
    ASSERT_TRUE(settleUntil([&] { return second.answers == 1; }));
    ServiceRegistry::instance().clear();
  }
}

}  // namespace
