#pragma once

#include <map>
#include <memory>

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "platform/preference_store.h"
#include "support/await.h"
#include "support/fakes/fake_key_store.h"

// A preference file in a folder of its own and a secret store in memory.
class PreferenceFixture : public ::testing::Test {
 protected:
  std::unique_ptr<PreferenceStore> openStore() { return openStore(keyStore); }
  // Returns once the secret store has answered, so that protected values set
  // next are sealed into the file at once.
  std::unique_ptr<PreferenceStore> openStore(platform::ProtectedKeyStore& keys) {
    std::unique_ptr<PreferenceStore> store = awaitTask(PreferenceStore::open(path(), &keys));
    store->askForProtectionKey();
    EXPECT_TRUE(waitUntil([&] { return !store->awaitsProtectionKey(); }));
    return store;
  }
  // Each key of `texts` reads as its text in `store`.
  static void expectStrings(const PreferenceStore& store, const std::map<QString, QString>& texts) {
    for (const auto& [key, text] : texts) EXPECT_EQ(store.getString(key), text) << key.toStdString();
  }
  QString path() const { return folder.filePath(QStringLiteral("Tavelo Chat/shared_preferences.json")); }

  QByteArray fileBytes() const {
    QFile file(path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  QJsonObject fileObject() const { return QJsonDocument::fromJson(fileBytes()).object(); }
  void writeFile(const QByteArray& bytes) const {
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
  }
  void writeFile(const QJsonObject& entries) const { writeFile(QJsonDocument(entries).toJson()); }

  QTemporaryDir folder;
  FakeKeyStore keyStore;
};
