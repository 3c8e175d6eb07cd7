// The push-messaging and notification stand-ins of this desktop client.
#include <gtest/gtest.h>

#include "support/qt_printers.h"

#include <QTemporaryDir>

#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "services/firebase_messaging_handler.h"
#include "services/notification_manager.h"
#include "support/await.h"
#include "support/fakes/fake_facilities.h"
#include "support/log_capture.h"
#include "support/test_preferences.h"

namespace {

// Registers the fakes first, then initialises push messaging through them and opens the
// preferences in a temporary folder. That folder is declared first, so it is removed after the
// other members are gone.
class PushServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fakes = registerFakeFacilities();
    awaitTask(fakes.pushMessaging->initializeApp({}));
    store = openTestPreferences(folder);
  }
  void TearDown() override {
    // Neither the preferences pointer nor the registry belongs to the fixture, so both are reset
    // here; otherwise the next test would find what this one set up.
    preferences = nullptr;
    ServiceRegistry::instance().clear();
  }

  QTemporaryDir folder;
  FakeFacilities fakes{};
  PreferenceStore* store = nullptr;
  LogCapture log;
};

}  // namespace

TEST_F(PushServicesTest, InitializeOnlyNotesItIsBypassedAndNeverCallsBack) {
  bool called = false;
  // The callback would set the flag if a message were delivered, so an untouched flag and a single
  // log line are the full effect expected.
  awaitTask(FirebaseMessagingHandler::instance().initialize([&](const messageModel&) { called = true; }));
  EXPECT_EQ(log.lines(),
            QStringList{QStringLiteral("ℹ️ Firebase messaging handler initialization bypassed on Windows")});
  EXPECT_FALSE(called);
}

TEST_F(PushServicesTest, DeleteTokenRemovesOnlyTheDevicePushToken) {
  // Both keys hold the same value, so a deletion that went by value would remove the second one
  // too.
  store->setString(QStringLiteral("fcm_token"), QStringLiteral("token-1"));
  store->setString(QStringLiteral("my_fcm_token"), QStringLiteral("token-1"));
  awaitTask(FirebaseMessagingHandler::instance().deleteToken());
  EXPECT_FALSE(store->containsKey(QStringLiteral("fcm_token")));
  EXPECT_TRUE(store->containsKey(QStringLiteral("my_fcm_token")));
  awaitTask(FirebaseMessagingHandler::instance().deleteToken());
  EXPECT_EQ(log.lines(),
            (QStringList{QStringLiteral("🗑️ FCM token deleted"), QStringLiteral("🗑️ FCM token deleted")}))
      << "without a token it still reports the deletion";
}

TEST_F(PushServicesTest, SenderNamesAreMergedWithTheLatestNameWinning) {
  // The second call names "c1" alone: its entry is replaced and "c2" stays. The map is reached
  // through static functions, so the test looks up its own two keys and makes no claim about the
  // size.
  FirebaseMessagingHandler::updateSenderNames(
      {{QStringLiteral("c1"), QStringLiteral("Asha")}, {QStringLiteral("c2"), QStringLiteral("Team")}});
  FirebaseMessagingHandler::updateSenderNames({{QStringLiteral("c1"), QStringLiteral("Asha Rao")}});
  EXPECT_EQ(FirebaseMessagingHandler::senderNames().value(QStringLiteral("c1")), QStringLiteral("Asha Rao"));
  EXPECT_EQ(FirebaseMessagingHandler::senderNames().value(QStringLiteral("c2")), QStringLiteral("Team"));
}

TEST_F(PushServicesTest, NotificationManagerInitialisesOnceAndRefusesToClear) {
  NotificationManager& manager = NotificationManager::instance();
  awaitTask(manager.initialize());
  awaitTask(manager.initialize());
  EXPECT_TRUE(manager.isInitialized());
  EXPECT_EQ(log.lines(), QStringList{QStringLiteral("ℹ️ Local notifications initialization bypassed on Windows")})
      << "only the first call writes a line";

  // Clears the line written by initialize(), so the count below covers the failed clearing alone.
  log.clear();
  // The refusal is logged and not thrown: awaitTask() passes a task's exception on, which would
  // end the test here. Just the fixed start of the line is compared, as the reason follows it.
  awaitTask(manager.clearChatNotifications(QStringLiteral("42")));
  ASSERT_EQ(log.lines().size(), 1);
  EXPECT_TRUE(log.lines().first().startsWith(QStringLiteral("Error clearing chat notifications: ")));
}

TEST(NotificationIds, AreFixedPerChatAndNeverNegative) {
  // "42" hashes to 0x87e38583: the top bit is dropped, the rest kept.
  EXPECT_EQ(NotificationManager::notificationId(QStringLiteral("42")), 0x07e38583);
  // Written out as a number, since a second call in the same run would not reveal a hash that
  // differs between runs. This one is below 0x80000000, so it has no top bit to drop.
  EXPECT_EQ(NotificationManager::notificationId(QStringLiteral("group-7")), 0x6fc8000c);
}
