#include <QProcess>

#include "core/platform/preference_fixture.h"
#include "desktop/module_key_store.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

namespace {

using Status = platform::KeyStoreReply::Status;

const QStringList kSecrets{"accessToken",           "refreshToken",        "fcm_token",      "my_fcm_token",
                           "all_device_fcm_tokens", "fcm_token_device_d1", "fcm_token_u1_d1"};

QString secretFor(const QString& key) { return QStringLiteral("kept-secret-") + key; }

QStringList warningsIn(const LogCapture& log) {
  QStringList warnings;
  for (const QString& line : log.lines())
    if (line.startsWith("⚠️ No secret store available (")) warnings.append(line);
  return warnings;
}

// The keyring of the test session answers, given the time it takes: the
// clock stands still, so the short wait for a new key to be stored, which
// stops a stalled desktop keyring from holding up the start, never runs out
// on a busy machine.
class KeyringAnswers : public PreferenceFixture {
 protected:
  ManualClock clock;
};

using WithSecretService = KeyringAnswers;

TEST_F(WithSecretService, ProtectedValuesAreSealedWithAKeyTheKeyringKeeps) {
  platform::ModuleKeyStore keyring;
  ASSERT_EQ(awaitTask(keyring.readKey("no-such-account")).status, Status::NotFound)
      << "the Secret Service of the test session does not answer";
  LogCapture log;
  {
    auto store = openStore(keyring);
    for (const QString& key : kSecrets) EXPECT_TRUE(store->setString(key, secretFor(key)));
    EXPECT_TRUE(store->setString("userId", "u1"));
  }
  EXPECT_EQ(warningsIn(log), QStringList());

  const platform::KeyStoreReply stored = awaitTask(platform::ModuleKeyStore().readKey("preference-store-key"));
  ASSERT_EQ(stored.status, Status::Ok);
  EXPECT_EQ(stored.key.size(), 32);
  const QByteArray bytes = fileBytes();
  EXPECT_FALSE(bytes.contains(stored.key.toBase64()));
  EXPECT_FALSE(bytes.contains(stored.key.toHex()));
  for (const QString& key : kSecrets) EXPECT_FALSE(bytes.contains(secretFor(key).toUtf8())) << key.toStdString();
  EXPECT_TRUE(bytes.contains("u1"));

  platform::ModuleKeyStore laterRun;
  auto reopened = openStore(laterRun);
  for (const QString& key : kSecrets) EXPECT_EQ(reopened->getString(key), secretFor(key));
}

// The keyring's default collection is whatever the desktop named it; here it
// is the "session" one and no "login" collection exists.
using WithAnotherDefaultCollection = KeyringAnswers;

TEST_F(WithAnotherDefaultCollection, TheKeyIsKeptInTheDefaultCollection) {
  platform::ModuleKeyStore keyring;
  ASSERT_EQ(awaitTask(keyring.readKey("no-such-account")).status, Status::NotFound)
      << "the Secret Service of the test session does not answer";
  LogCapture log;
  {
    auto store = openStore(keyring);
    for (const QString& key : kSecrets) EXPECT_TRUE(store->setString(key, secretFor(key)));
  }
  EXPECT_EQ(warningsIn(log), QStringList());

  QProcess search;
  search.start(QStringLiteral("secret-tool"), {QStringLiteral("search"), QStringLiteral("--all"),
                                               QStringLiteral("server"), QStringLiteral("Tavelo Chat")});
  ASSERT_TRUE(search.waitForFinished(30000));
  const QByteArray found = search.readAllStandardOutput() + search.readAllStandardError();
  // The session collection is the only one left, so the key found is kept there.
  EXPECT_TRUE(found.contains("attribute.user = preference-store-key")) << found.constData();

  platform::ModuleKeyStore laterRun;
  auto reopened = openStore(laterRun);
  for (const QString& key : kSecrets) EXPECT_EQ(reopened->getString(key), secretFor(key));
}

class NoKeyring : public PreferenceFixture {
 protected:
  // The store opens all the same, keeping its secrets for this run only;
  // returns the warnings said while it was open.
  QStringList expectSecretsInMemoryOnly(platform::ModuleKeyStore& keyring);
};

QStringList NoKeyring::expectSecretsInMemoryOnly(platform::ModuleKeyStore& keyring) {
  QStringList warnings;
  {
    LogCapture log;
    auto store = openStore(keyring);
    for (const QString& key : kSecrets) EXPECT_TRUE(store->setString(key, secretFor(key)));
    EXPECT_TRUE(store->setString("userId", "u1"));
    for (const QString& key : kSecrets) EXPECT_EQ(store->getString(key), secretFor(key));
    warnings = warningsIn(log);
  }
  const QByteArray bytes = fileBytes();
  for (const QString& key : kSecrets) EXPECT_FALSE(bytes.contains(secretFor(key).toUtf8())) << key.toStdString();

  auto restarted = openStore(keyring);
  for (const QString& key : kSecrets) EXPECT_FALSE(restarted->containsKey(key)) << key.toStdString();
  EXPECT_EQ(restarted->getString("userId"), "u1");
  return warnings;
}

using WithoutSecretService = NoKeyring;
using WithoutSessionBus = NoKeyring;

TEST_F(WithoutSecretService, ProtectedValuesLiveInMemoryOnlyWithOneWarning) {
  platform::ModuleKeyStore keyring;
  const platform::KeyStoreReply reply = awaitTask(keyring.readKey("preference-store-key"));
  ASSERT_EQ(reply.status, Status::Unavailable);
  EXPECT_FALSE(reply.detail.isEmpty());
  EXPECT_NE(reply.detail, QStringLiteral("no session bus")) << "a bus address is set: the keyring is asked";
  EXPECT_EQ(expectSecretsInMemoryOnly(keyring).size(), 1);
}

TEST_F(WithoutSessionBus, TheKeyringIsNotAskedAndSecretsLiveInMemoryOnly) {
  ASSERT_TRUE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"));
  // A plain file where the bus socket would be is no bus either.
  QTemporaryDir runtime;
  QFile notASocket(runtime.filePath(QStringLiteral("bus")));
  ASSERT_TRUE(notASocket.open(QIODevice::WriteOnly));
  notASocket.close();
  for (const QString& folder : {QString(), runtime.path()}) {
    qputenv("XDG_RUNTIME_DIR", folder.toUtf8());
    platform::ModuleKeyStore keyring;
    const platform::KeyStoreReply read = awaitTask(keyring.readKey("preference-store-key"));
    EXPECT_EQ(read.status, Status::Unavailable);
    EXPECT_EQ(read.detail, QStringLiteral("no session bus"));
    const platform::KeyStoreReply written = awaitTask(keyring.writeKey("preference-store-key", QByteArray(32, 'k')));
    EXPECT_EQ(written.detail, QStringLiteral("no session bus"));
  }
  platform::ModuleKeyStore keyring;
  EXPECT_EQ(expectSecretsInMemoryOnly(keyring),
            QStringList{QStringLiteral("⚠️ No secret store available (no session bus): protected preferences are "
                                       "kept in memory for this run only")});
}

}  // namespace
