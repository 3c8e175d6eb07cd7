/*
 * Checks how the preference store protects its secret values with the real keyring behind
 * KeychainKeyStore. Both suites write the same values, read the raw file and reopen the store.
 * They need opposite surroundings, one a Secret Service that answers and the other none, so they
 * cannot both pass in the same session.
 */
#include "app/platform/preference_fixture.h"
#include "platform/keychain_key_store.h"
#include "support/log_capture.h"

namespace {

using Status = platform::KeyStoreReply::Status;

const QStringList kSecrets{"accessToken", "refreshToken", "fcm_token", "my_fcm_token", "all_device_fcm_tokens",
                           "fcm_token_device_d1", "fcm_token_u1_d1"};

// A different value for each key, so that mixed-up entries would show.
QString secretFor(const QString& key) { return QStringLiteral("kept-secret-") + key; }

int warningsIn(const LogCapture& log) {
  int count = 0;
  for (const QString& line : log.lines()) count += line.startsWith("⚠️ No secret store available (") ? 1 : 0;
  return count;
}

using WithSecretService = PreferenceFixture;
using WithoutSecretService = PreferenceFixture;

TEST_F(WithSecretService, ProtectedValuesAreSealedWithAKeyTheKeyringKeeps) {
  platform::KeychainKeyStore keyring;
  // NotFound, unlike Unavailable, means that the keyring answered.
  ASSERT_EQ(awaitTask(keyring.readKey("no-such-account")).status, Status::NotFound)
      << "the Secret Service of the test session does not answer";
  LogCapture log;
  {
    auto store = openStore(keyring);
    for (const QString& key : kSecrets) EXPECT_TRUE(store->setString(key, secretFor(key)));
    EXPECT_TRUE(store->setString("userId", "u1"));
  }
  EXPECT_EQ(warningsIn(log), 0);

  // A new key store object reads the key, so it must come from the keyring and not from
  // `keyring`'s memory.
  const platform::KeyStoreReply stored = awaitTask(platform::KeychainKeyStore().readKey("preference-store-key"));
  ASSERT_EQ(stored.status, Status::Ok);
  EXPECT_EQ(stored.key.size(), 32);
  const QByteArray bytes = fileBytes();
  EXPECT_FALSE(bytes.contains(stored.key.toBase64()));
  EXPECT_FALSE(bytes.contains(stored.key.toHex()));
  for (const QString& key : kSecrets) EXPECT_FALSE(bytes.contains(secretFor(key).toUtf8())) << key.toStdString();
  // "userId" is not protected; finding it shows that the bytes are really the store's file.
  EXPECT_TRUE(bytes.contains("u1"));

  platform::KeychainKeyStore laterRun;
  auto reopened = openStore(laterRun);
  for (const QString& key : kSecrets) EXPECT_EQ(reopened->getString(key), secretFor(key));
}

TEST_F(WithoutSecretService, ProtectedValuesLiveInMemoryOnlyWithOneWarning) {
  platform::KeychainKeyStore keyring;
  const platform::KeyStoreReply reply = awaitTask(keyring.readKey("preference-store-key"));
  ASSERT_EQ(reply.status, Status::Unavailable);
  EXPECT_FALSE(reply.detail.isEmpty());

  // Capture starts after the probe above, so only the store's own warnings count.
  LogCapture log;
  {
    auto store = openStore(keyring);
    for (const QString& key : kSecrets) EXPECT_TRUE(store->setString(key, secretFor(key)));
    EXPECT_TRUE(store->setString("userId", "u1"));
    for (const QString& key : kSecrets) EXPECT_EQ(store->getString(key), secretFor(key));
  }
  // Seven protected writes, one warning.
  EXPECT_EQ(warningsIn(log), 1);
  const QByteArray bytes = fileBytes();
  for (const QString& key : kSecrets) EXPECT_FALSE(bytes.contains(secretFor(key).toUtf8())) << key.toStdString();

  // Reopening loses what was only in memory.
  auto restarted = openStore(keyring);
  for (const QString& key : kSecrets) EXPECT_FALSE(restarted->containsKey(key)) << key.toStdString();
  EXPECT_EQ(restarted->getString("userId"), "u1");
}

}  // namespace
