/*
 * Checks the preference store against a real file in a temporary folder and a secret store held in
 * memory. Most tests follow one path: a store writes the file and is destroyed at the end of its
 * scope, the test inspects or alters the bytes or the secret store, and a second store opened on
 * the same path shows what survived. Opening goes through the fixture, which waits for the secret
 * store's answer, so protected values can be compared on disk right after a set. Log captures
 * start just before the step under test, so counted lines belong to that step.
 */
#include <sys/stat.h>
#include <QFileInfo>
#include <QJsonArray>
#include <QStandardPaths>
#include <cmath>
#include <functional>

#include "platform/preference_file.h"
#include "platform/preferences.h"
#include "platform/value_sealer.h"
#include "preference_fixture.h"
#include "support/log_capture.h"
#include "support/service_registry.h"

namespace {

// Names the sealing tests expect to be protected. The last two carry example ids, so matching a
// few fixed names would not be enough to pass.
const QStringList kProtectedKeys{"accessToken",           "refreshToken",          "fcm_token",        "my_fcm_token",
                                 "all_device_fcm_tokens", "fcm_token_device_d-42", "fcm_token_u7_d-42"};

// A different text for each key, so a value that comes back under the wrong key fails the
// comparison, and specific enough to search for in the raw file.
QString secretFor(const QString& key) { return QStringLiteral("secret-of-") + key + QStringLiteral("-x9"); }

// Names, without their folder, of the regular files kept beside the preference file. QDir::Files
// leaves out folders and pipes, so a test that sets those aside needs a listing of its own.
QStringList setAsideFiles(const QString& path) {
  const QFileInfo info(path);
  return info.dir().entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::Files);
}

using Preferences = PreferenceFixture;

// Two keys are drawn because one alone cannot show freshness: a constant key would have the right
// size too. The last 8 bytes of both are joined and compared with 16 zeros.
TEST(ProtectionKeys, AreFreshAndFilledToTheirLastByte) {
  const QByteArray first = ValueSealer::randomKey();
  const QByteArray second = ValueSealer::randomKey();
  ASSERT_EQ(first.size(), ValueSealer::kKeyBytes);
  ASSERT_EQ(second.size(), ValueSealer::kKeyBytes);
  EXPECT_NE(first, second);
  // An unfilled tail would be zeros in both.
  EXPECT_NE(first.right(8) + second.right(8), QByteArray(16, '\0'));
}

TEST_F(Preferences, ValuesOfEveryKindSurviveAReopen) {
  {
    // This store is gone before the second one opens, so the later reads can come only from the
    // file.
    auto store = openStore();
    EXPECT_TRUE(store->setString("userId", "u-7"));
    // Quotes must be escaped in JSON, and the emoji lies outside the 16-bit range, so QString
    // holds it as a surrogate pair.
    EXPECT_TRUE(store->setString("userFullName", QString::fromUtf8("Zoë 😀 \"quoted\"")));
    EXPECT_TRUE(store->setString("countryCode", ""));
    EXPECT_TRUE(store->setBool("isLoggedIn", true));
    EXPECT_TRUE(store->setBool("isPhoneVerified", false));
    EXPECT_TRUE(store->setDouble("font_scale", 1.1));
    // 9007199254740993 is 2^53 + 1, which a double cannot hold. It survives only if list items
    // stay strings and never pass through a JSON number.
    EXPECT_TRUE(store->setStringList("downloaded_message_ids", {"9007199254740993", "2"}));
    EXPECT_TRUE(store->setStringList("empty", {}));
    EXPECT_TRUE(store->setString("accessToken", "a.b.c"));
    EXPECT_TRUE(store->setString("removed", "soon"));
    EXPECT_TRUE(store->remove("removed"));
  }
  auto store = openStore();
  EXPECT_EQ(store->getString("userId"), "u-7");
  EXPECT_EQ(store->getString("userFullName"), QString::fromUtf8("Zoë 😀 \"quoted\""));
  // An empty text is a stored value: this comparison would fail if the getter gave nullopt, as it
  // does for an absent key.
  EXPECT_EQ(store->getString("countryCode"), "");
  EXPECT_EQ(store->getBool("isLoggedIn"), true);
  EXPECT_EQ(store->getBool("isPhoneVerified"), false);
  EXPECT_EQ(store->getDouble("font_scale"), 1.1);
  EXPECT_EQ(store->getStringList("downloaded_message_ids"), QStringList({"9007199254740993", "2"}));
  EXPECT_EQ(store->getStringList("empty"), QStringList());
  EXPECT_EQ(store->getString("accessToken"), "a.b.c");
  EXPECT_FALSE(store->containsKey("removed"));
  // The comparison is sensitive to order, so keys() has to come back sorted. The list stored
  // without items still counts as a key.
  EXPECT_EQ(store->keys(), QStringList({"accessToken", "countryCode", "downloaded_message_ids", "empty", "font_scale",
                                        "isLoggedIn", "isPhoneVerified", "userFullName", "userId"}));
  // A value is only read as the kind it was stored as.
  EXPECT_EQ(store->getBool("userId"), std::nullopt);
  EXPECT_EQ(store->getString("font_scale"), std::nullopt);
  EXPECT_EQ(store->getDouble("absent"), std::nullopt);
}

// Looks at the sealed values from both sides: the raw bytes must not hold the secrets, and a new
// store with the same secret store must open them.
TEST_F(Preferences, ProtectedValuesAreSealedInTheFileAndOpenAgain) {
  {
    auto store = openStore();
    for (const QString& key : kProtectedKeys) EXPECT_TRUE(store->setString(key, secretFor(key)));
    EXPECT_TRUE(store->setString("userId", "plain-user-id"));
  }
  const QByteArray bytes = fileBytes();
  for (const QString& key : kProtectedKeys) {
    EXPECT_FALSE(bytes.contains(secretFor(key).toUtf8())) << key.toStdString();
    // A sealed value is a JSON object with fields such as nonce and data, while a plain one is a
    // bare string. This tells them apart without opening anything.
    EXPECT_TRUE(fileObject().value(key).isObject()) << key.toStdString();
  }
  EXPECT_TRUE(bytes.contains("plain-user-id"));  // only the listed keys are sealed

  auto store = openStore();
  for (const QString& key : kProtectedKeys) EXPECT_EQ(store->getString(key), secretFor(key));
  // The same value sealed again gets a nonce of its own.
  const QJsonValue before = fileObject().value("accessToken");
  // Writes an equal value on purpose: the nonce must change even so, which also means the store
  // may not skip a set that changes nothing.
  store->setString("accessToken", secretFor("accessToken"));
  EXPECT_NE(fileObject().value("accessToken").toObject().value("nonce"), before.toObject().value("nonce"));
}

// No setter is called here. Opening the store and receiving the protection key must be enough to
// replace the plain texts in the file with sealed ones.
TEST_F(Preferences, APlainValueUnderAProtectedKeyIsReadAndThenStoredSealed) {
  writeFile(QJsonObject{{"refreshToken", "plain-refresh"}, {"fcm_token_u1_d1", "plain-push"}, {"userId", "1"}});
  {
    auto store = openStore();
    EXPECT_EQ(store->getString("refreshToken"), "plain-refresh");
    EXPECT_EQ(store->getString("fcm_token_u1_d1"), "plain-push");
  }
  EXPECT_FALSE(fileBytes().contains("plain-refresh"));
  EXPECT_FALSE(fileBytes().contains("plain-push"));
  auto store = openStore();
  EXPECT_EQ(store->getString("refreshToken"), "plain-refresh");
  EXPECT_EQ(store->getString("userId"), "1");
}

// One way to spoil sealed data between two runs. apply may change the parsed file, the secret
// store or both; the caller writes the file back afterwards.
struct Tampering {
  const char* name;
  void (*apply)(QJsonObject& file, FakeKeyStore& keys);
};

// Each case leaves the JSON well formed, so the file as a whole still reads and the failure is
// confined to opening the value. The first case copies an intact sealed value under another name,
// which fails only if sealing also binds the name.
const Tampering kTamperings[] = {
    {"moved to another key",
     [](QJsonObject& file, FakeKeyStore&) { file.insert("refreshToken", file.value("accessToken")); }},
    {"one byte changed",
     [](QJsonObject& file, FakeKeyStore&) {
       QJsonObject sealed = file.value("refreshToken").toObject();
       QByteArray data = QByteArray::fromBase64(sealed.value("data").toString().toLatin1());
       // Flips the lowest bit of the first byte, so 0x41 would become 0x40. Decoding and encoding
       // again keeps the Base64 valid, so the changed data itself must be what is rejected.
       data[0] = char(data[0] ^ 1);
       sealed.insert("data", QString::fromLatin1(data.toBase64()));
       file.insert("refreshToken", sealed);
     }},
    {"secret store key replaced",
     [](QJsonObject&, FakeKeyStore& keys) { keys.keys.insert("preference-store-key", QByteArray(32, 'k')); }},
};

TEST_F(Preferences, ASealedValueOpensOnlyUnderItsOwnKeyUnchanged) {
  for (const Tampering& tampering : kTamperings) {
    SCOPED_TRACE(tampering.name);
    // Each case starts without a key or a file, so neither a replaced key nor spoilt entries carry
    // over into the next one.
    keyStore.keys.clear();
    QFile::remove(path());
    {
      auto store = openStore();
      store->setString("accessToken", "the-access-token");
      store->setString("refreshToken", "the-refresh-token");
    }
    QJsonObject file = fileObject();
    tampering.apply(file, keyStore);
    writeFile(file);

    LogCapture log;
    auto store = openStore();
    EXPECT_EQ(store->getString("refreshToken"), std::nullopt);
    // To callers the value is absent, although its entry is still in the file.
    EXPECT_FALSE(store->containsKey("refreshToken"));
    EXPECT_TRUE(log.contains("⚠️ The stored value of \"refreshToken\" could not be opened; it is kept as it was"));
    EXPECT_TRUE(setAsideFiles(path()).isEmpty());
    // What could not be opened stays on disk as it was until the key is written again.
    store->setString("userId", "1");
    // Setting userId rewrites the whole file, so the unopened entry must be carried over exactly
    // as it was read.
    EXPECT_EQ(fileObject().value("refreshToken"), file.value("refreshToken"));
  }
}

// The three contents fail differently: broken JSON, no bytes at all, and valid JSON whose top
// level is a list instead of an object.
TEST_F(Preferences, AnUnreadableFileIsSetAsideAndTheStoreStartsEmpty) {
  const QByteArray contents[] = {"{\"userId\": \"1\", broken", "", "[\"a list\"]"};
  for (const QByteArray& bytes : contents) {
    SCOPED_TRACE(bytes.toStdString());
    // Clears files set aside by the previous case, since exactly one is expected below.
    QDir(QFileInfo(path()).absolutePath()).removeRecursively();
    writeFile(bytes);
    LogCapture log;
    {
      auto store = openStore();
      EXPECT_TRUE(store->keys().isEmpty());
      EXPECT_TRUE(log.anyContains("⚠️ The preference file could not be read ("));
      EXPECT_TRUE(store->setString("userId", "2"));
    }
    const QStringList aside = setAsideFiles(path());
    ASSERT_EQ(aside.size(), 1);
    QFile kept(QFileInfo(path()).dir().filePath(aside.first()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bytes);
    EXPECT_EQ(openStore()->getString("userId"), "2");
  }
}

// An entry of no preference kind costs only itself: the session and every
// other setting stay, nothing is set aside, and the log names the entry's key
// but never its value.
TEST_F(Preferences, AnOddEntryIsLeftOutAndEveryOtherEntryIsRead) {
  {
    auto store = openStore();
    store->setString("accessToken", "a.b.c");
    store->setString("refreshToken", "r-1");
    store->setString("userId", "7");
    store->setString("app_theme", "dark");
    store->setDouble("font_scale", 1.2);
  }
  // Each entry is valid JSON but no preference: an object, a list within a list, a list mixing
  // text and a number, and null. One item of the wrong kind costs the whole list: "1" is not kept
  // from the pair "1", 2.
  const std::pair<QString, QJsonValue> odds[] = {
      {"deviceModel", QJsonObject{{"a", "odd-value-1"}}},    {"recent", QJsonArray{QJsonArray{"odd-value-2"}}},
      {"downloaded_message_ids", QJsonArray{"1", 2}},        {"lastLogin", QJsonValue::Null},
      {"fcm_token", QJsonObject{{"sealed", "odd-value-3"}}},  // protected, but not sealed by this store
  };
  QJsonObject entries = fileObject();
  for (const auto& [key, odd] : odds) entries.insert(key, odd);
  writeFile(entries);

  LogCapture log;
  {
    auto store = openStore();
    expectStrings(*store, {{"accessToken", "a.b.c"}, {"refreshToken", "r-1"}, {"userId", "7"}, {"app_theme", "dark"}});
    EXPECT_EQ(store->getDouble("font_scale"), 1.2);
    for (const auto& [key, odd] : odds) {
      EXPECT_FALSE(store->containsKey(key)) << key.toStdString();
      // The quotes are part of the search, so "fcm_token" does not also match a longer key that
      // contains it.
      EXPECT_EQ(log.lines().filter("\"" + key + "\"").size(), 1) << key.toStdString();
    }
    EXPECT_FALSE(log.anyContains("odd-value"));
    EXPECT_FALSE(log.anyContains("could not be read"));
    EXPECT_TRUE(setAsideFiles(path()).isEmpty());
    // Reading alone need not clean the file; this change causes the write that the checks after
    // this block rely on.
    EXPECT_TRUE(store->setBool("isLoggedIn", true));
  }
  // The next write leaves them out of the file too.
  for (const auto& [key, odd] : odds) EXPECT_FALSE(fileObject().contains(key)) << key.toStdString();
  auto store = openStore();
  expectStrings(*store, {{"accessToken", "a.b.c"}, {"userId", "7"}});
  EXPECT_EQ(store->getBool("isLoggedIn"), true);
}

// One invalid byte in a name costs only its own characters: every entry is
// read (the spoilt ones with U+FFFD), nothing is set aside, the key is named
// once in the log, and the next change writes the file clean.
TEST_F(Preferences, InvalidUtf8CostsOnlyTheCharactersItSpoils) {
  {
    auto store = openStore();
    store->setString("accessToken", "a.b.c");
    store->setString("refreshToken", "r-1");
    store->setString("userId", "1001");
    store->setString("app_theme", "dark");
  }
  QByteArray bytes = fileBytes();
  // 0xff and 0xfe never occur in UTF-8, and 0xc3 needs a continuation byte that the bracket is
  // not. That makes three replacement characters, with the bracket itself kept.
  const QByteArray hostileName = "\"userFullName\":\"Aarav \xff\xfe\xc3( Sharma\"";
  // Spliced into the raw bytes before the closing brace, because a QJsonObject holds QStrings and
  // could not carry the invalid bytes.
  bytes.insert(bytes.lastIndexOf('}'), "," + hostileName);
  ASSERT_FALSE(QJsonDocument::fromJson(bytes).isObject()) << "the file should not parse as it is";
  writeFile(bytes);

  LogCapture log;
  {
    auto store = openStore();
    expectStrings(*store,
                  {{"accessToken", "a.b.c"}, {"refreshToken", "r-1"}, {"userId", "1001"}, {"app_theme", "dark"}});
    const QString replaced = QStringLiteral("Aarav \uFFFD\uFFFD\uFFFD( Sharma");
    EXPECT_EQ(store->getString("userFullName"), replaced);
    EXPECT_EQ(log.lines().filter("\"userFullName\"").size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.lines().filter("\"accessToken\"").size(), 0);
    EXPECT_FALSE(log.anyContains("could not be read"));
    EXPECT_TRUE(setAsideFiles(path()).isEmpty());
    // Left as it was until something changes.
    EXPECT_EQ(fileBytes(), bytes);
    EXPECT_TRUE(store->setBool("isLoggedIn", true));
  }
  const QByteArray rewritten = fileBytes();
  EXPECT_FALSE(rewritten.contains("\xff"));
  ASSERT_TRUE(QJsonDocument::fromJson(rewritten).isObject());
  EXPECT_EQ(fileObject().value("userFullName").toString(), QStringLiteral("Aarav \uFFFD\uFFFD\uFFFD( Sharma"));
  // The rewritten file holds real U+FFFD characters, which are valid UTF-8, so a second opening
  // has nothing to warn about.
  LogCapture quiet;
  auto store = openStore();
  expectStrings(*store, {{"accessToken", "a.b.c"}, {"userId", "1001"}});
  EXPECT_EQ(store->getBool("isLoggedIn"), true);
  EXPECT_FALSE(quiet.anyContains("not UTF-8"));
}

// What else may stand at the file's path: each is set aside unopened, so no
// read blocks on a pipe or runs on through a device without end.
TEST_F(Preferences, AnythingButASmallRegularFileIsSetAsideUnread) {
  // make puts the obstacle at the path. An ASSERT inside it leaves only the lambda, so the test
  // body carries on after such a failure.
  struct Case {
    const char* what;
    std::function<void(const QString& path)> make;
  };
  const Case cases[] = {
      {"a pipe", [](const QString& path) { ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0); }},
      {"a link to an endless device", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
      {"a folder", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
      {"a file over the size limit",
       [](const QString& path) {
         QFile file(path);
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         // One byte past the limit, the smallest size that must be refused. Resizing sets the
         // length without the test having to write that much data.
         ASSERT_TRUE(file.resize(PreferenceFile::maximumSize + 1));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(QFileInfo(path()).absolutePath()).removeRecursively();
    // The folder has to exist again, since neither mkfifo nor a link creates its parent.
    QDir().mkpath(QFileInfo(path()).absolutePath());
    c.make(path());
    LogCapture log;
    {
      auto store = openStore();
      EXPECT_TRUE(store->keys().isEmpty());
      EXPECT_EQ(log.lines().filter(QStringLiteral("⚠️ The preference file could not be read (")).size(), 1);
      EXPECT_TRUE(store->setString("userId", "2"));
    }
    const QFileInfo info(path());
    // Lists more than setAsideFiles() does: a folder needs AllEntries, and a pipe shows up only
    // with QDir::System.
    EXPECT_EQ(info.dir()
                  .entryList({info.fileName() + QStringLiteral(".unreadable-*")}, QDir::AllEntries | QDir::System)
                  .size(),
              1)
        << "what stood there is kept beside the new file";
    EXPECT_EQ(openStore()->getString("userId"), "2");
  }
}

TEST_F(Preferences, TheFileIsReadableAndWritableByItsOwnerOnly) {
  // True when group and others have no rights and the owner can read and write: mode 0600 passes,
  // 0644 fails on its two extra read bits.
  const auto ownerOnly = [this] {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions permissions = QFile::permissions(path());
    return (permissions & others) == 0 && permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  };
  EXPECT_TRUE(openStore()->setString("userId", "1"));
  EXPECT_TRUE(ownerOnly()) << "a new file";

  // Widens the existing file, so a write that copied the old file's permissions to the new one
  // would fail the next check.
  QFile::setPermissions(path(), QFile::permissions(path()) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
  EXPECT_TRUE(openStore()->setString("userId", "2"));
  EXPECT_TRUE(ownerOnly()) << "a file others could read before";
}

// Three runs on one file: the first seals two values, the second has no secret store, and the
// third has it back. The middle run must neither lose what it cannot open nor write protected text
// in the clear.
TEST_F(Preferences, WithoutASecretStoreProtectedValuesStayInMemoryWithOneWarning) {
  {
    auto store = openStore();  // an earlier run, with a secret store
    store->setString("accessToken", "sealed-earlier");
    store->setString("refreshToken", "refresh-earlier");
  }
  const QJsonValue sealedEarlier = fileObject().value("accessToken");
  // openStore() still returns: the store has to stop waiting once the secret store has answered
  // that it has no key to give.
  keyStore.available = false;
  LogCapture log;
  {
    auto store = openStore();
    EXPECT_FALSE(store->containsKey("accessToken"));
    // Success here means the run holds the value, not that it is on disk.
    EXPECT_TRUE(store->setString("fcm_token", "memory-only-push"));
    EXPECT_TRUE(store->setString("my_fcm_token", "memory-only-copy"));
    // Removing needs no key, so it works on a sealed entry this run could not open.
    EXPECT_TRUE(store->remove("refreshToken"));
    EXPECT_TRUE(store->setString("userId", "9"));
    EXPECT_EQ(store->getString("fcm_token"), "memory-only-push");
  }
  // Two protected values were set above, yet the warning must appear once for the run, not once
  // per value.
  int warnings = 0;
  for (const QString& line : log.lines()) warnings += line.startsWith("⚠️ No secret store available (") ? 1 : 0;
  EXPECT_EQ(warnings, 1);
  EXPECT_FALSE(fileBytes().contains("memory-only"));
  EXPECT_EQ(fileObject().value("accessToken"), sealedEarlier);
  EXPECT_FALSE(fileObject().contains("refreshToken"));  // a removal still reaches the file

  keyStore.available = true;  // a later run finds the secret store again
  auto store = openStore();
  EXPECT_EQ(store->getString("accessToken"), "sealed-earlier");
  EXPECT_FALSE(store->containsKey("refreshToken"));
  EXPECT_FALSE(store->containsKey("fcm_token"));
  EXPECT_EQ(store->getString("userId"), "9");
}

// With no key to seal it, the plain text is taken out of the file rather than left there, so from
// then on the value lives only as long as this store.
TEST_F(Preferences, WithoutASecretStoreAPlainProtectedValueIsReadButNotWrittenBack) {
  writeFile(QJsonObject{{"accessToken", "plain-access"}, {"userId", "1"}});
  keyStore.available = false;
  auto store = openStore();
  EXPECT_EQ(store->getString("accessToken"), "plain-access");
  EXPECT_FALSE(fileBytes().contains("plain-access"));
  EXPECT_EQ(fileObject().value("userId"), "1");
}

TEST_F(Preferences, RefusedAndFailedWritesReportFalse) {
  auto store = openStore();
  // JSON has no form for NaN or infinity, so both are refused outright and leave no value in
  // memory, unlike the failed disk write below.
  EXPECT_FALSE(store->setDouble("font_scale", std::nan("")));
  EXPECT_FALSE(store->setDouble("font_scale", INFINITY));
  EXPECT_FALSE(store->containsKey("font_scale"));

  // A regular file standing where a folder is needed makes the write fail even for root, which
  // removing permissions would not.
  QFile blocker(folder.filePath("not-a-folder"));
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
  // Opened directly because openStore() is tied to the fixture's path. No wait for the key is
  // needed, as userId is not protected.
  auto unwritable = awaitTask(PreferenceStore::open(blocker.fileName() + "/shared_preferences.json", &keyStore));
  LogCapture log;
  EXPECT_FALSE(unwritable->setString("userId", "1"));
  EXPECT_EQ(unwritable->getString("userId"), "1");  // the run still sees its change
  EXPECT_TRUE(log.anyContains("❌ Could not write the preference file "));
}

TEST_F(Preferences, EveryHandleSharesTheOneProcessWideStore) {
  ServiceRegistry::instance().put<platform::ProtectedKeyStore>(std::make_unique<FakeKeyStore>());
  // Must come before the first instance() call, so the shared store opens the test's file and not
  // the one at the standard path.
  PreferenceStore::useFileForTesting(path());
  // QCoro tasks start when called, so the second request is made before the first has been
  // awaited. Both must still end up with one store.
  QCoro::Task<PreferenceStore*> first = PreferenceStore::instance();
  QCoro::Task<PreferenceStore*> second = PreferenceStore::instance();
  preferences = awaitTask(std::move(first));
  PreferenceStore* other = awaitTask(std::move(second));
  ASSERT_NE(preferences, nullptr);
  EXPECT_EQ(other, preferences);
  EXPECT_EQ(PreferenceStore::standardFilePath(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                                     "/Brevantis Solutions/Tavelo Chat/shared_preferences.json");

  preferences->setString("accessToken", "shared-token");
  EXPECT_EQ(other->getString("accessToken"), "shared-token");
  // This test does not wait for the protection key, and the check holds either way: the token is
  // in the file sealed or not there yet.
  EXPECT_FALSE(fileBytes().contains("shared-token"));

  // Replaces the file behind the open store's back. Reopening must drop what was in memory and
  // keep the same address, so pointers handed out earlier stay valid.
  writeFile(QJsonObject{{"userId", "from-disk"}});
  EXPECT_EQ(awaitTask(PreferenceStore::reopenForTesting()), preferences);
  EXPECT_EQ(other->getString("userId"), "from-disk");
  EXPECT_FALSE(other->containsKey("accessToken"));
  // The registry outlives this test, so the fake secret store is taken out before others run.
  ServiceRegistry::instance().clear();
}

}  // namespace
