// The private temporary folder of the process: owner-only, a folder per file,
// and nothing left once a file is released or the folder cleared.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "files/downloaded_ids.h"
#include "files/private_temp_folder.h"
#include "platform/preference_store.h"
#include "support/test_preferences.h"

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

QFile::Permissions unixBits(const QString& path) {
  // The "user" bits mirror the owner's for the file's own user; look at the others.
  return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

void write(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("x");
}

}  // namespace

TEST(PrivateTempFolder, IsOwnerOnlyAndGivesEachFileAFolderOfItsOwn) {
  PrivateTempFolder& folder = PrivateTempFolder::instance();
  const std::optional<QString> root = folder.path();
  ASSERT_TRUE(root);
  EXPECT_EQ(QFileInfo(*root).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
  EXPECT_EQ(unixBits(*root), kOwnerOnly);

  const std::optional<QString> first = folder.pathFor("same.pdf");
  const std::optional<QString> second = folder.pathFor("same.pdf");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  for (const QString& path : {*first, *second}) {
    EXPECT_EQ(QFileInfo(path).fileName(), "same.pdf");
    EXPECT_EQ(unixBits(QFileInfo(path).absolutePath()), kOwnerOnly);
    EXPECT_TRUE(QFileInfo(path).absoluteFilePath().startsWith(*root + '/'));
    write(path);
  }

  folder.release(*first);
  EXPECT_FALSE(QFileInfo::exists(*first));
  EXPECT_FALSE(QFileInfo::exists(QFileInfo(*first).absolutePath()));
  EXPECT_TRUE(QFileInfo::exists(*second));
  // Nothing outside the folder is ever removed through it.
  QTemporaryDir elsewhere;
  write(elsewhere.filePath("keep"));
  folder.release(elsewhere.filePath("keep"));
  EXPECT_TRUE(QFileInfo::exists(elsewhere.filePath("keep")));

  folder.clear();
  EXPECT_FALSE(QFileInfo::exists(*root));
  EXPECT_FALSE(QFileInfo::exists(*second));
  const std::optional<QString> again = folder.path();
  ASSERT_TRUE(again);
  EXPECT_NE(*again, *root);
  folder.clear();
}

TEST(DownloadedIds, WritersMergeWithWhatIsStored) {
  QTemporaryDir data;
  PreferenceStore* store = openTestPreferences(data);
  store->setStringList("downloaded_message_ids", {"1"});
  // Two conversations read the ids when they open, then each saves one more.
  QSet<QString> first = downloaded_ids::load(store);
  QSet<QString> second = downloaded_ids::load(store);
  first.insert("2");
  ASSERT_TRUE(downloaded_ids::save(store, first));
  second.insert("3");
  ASSERT_TRUE(downloaded_ids::save(store, second));
  EXPECT_EQ(downloaded_ids::load(store), (QSet<QString>{"1", "2", "3"}));
  EXPECT_EQ(second, (QSet<QString>{"1", "2", "3"}));
  // Saving an id already there keeps it once.
  ASSERT_TRUE(downloaded_ids::save(store, second));
  EXPECT_EQ(store->getStringList("downloaded_message_ids"), (QStringList{"1", "2", "3"}));
  EXPECT_TRUE(downloaded_ids::load(nullptr).isEmpty());
}
