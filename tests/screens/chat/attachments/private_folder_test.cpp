// The private temporary folder of the process: owner-only, a folder per file,
// and nothing left once a file is released or the folder cleared.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "files/downloaded_ids.h"
#include "files/private_temp_folder.h"
#include "platform/preference_store.h"
#include "support/await.h"
#include "support/child_environment.h"
#include "support/test_preferences.h"

#include <QProcess>
#include <QTimer>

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

// The test runs itself again: the child fetches a file into the folder, says
// where, and quits as the application does; the folder must be gone after.
TEST(PrivateTempFolder, GoesWhenTheApplicationQuits) {
  const char variable[] = "TAVELO_PRIVATE_FOLDER_CHILD";
  if (qEnvironmentVariableIsSet(variable)) {
    const std::optional<QString> path = PrivateTempFolder::instance().pathFor("shared.pdf");
    write(*path);
    std::printf("file %s\n", qPrintable(*path));
    std::fflush(stdout);
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    std::printf("quit\n");
    std::fflush(stdout);
    std::_Exit(QFileInfo::exists(*path) ? 1 : 0);
  }
  QTemporaryDir temporary;
  QProcess child;
  QProcessEnvironment environment = childTestEnvironment();
  environment.insert(variable, "1");
  environment.insert("TMPDIR", temporary.path());
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=PrivateTempFolder.GoesWhenTheApplicationQuits"});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
  EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
  const qsizetype at = output.indexOf("file ");
  ASSERT_GE(at, 0) << output.toStdString();
  const QString path = output.mid(at + 5, output.indexOf('\n', at) - at - 5);
  EXPECT_TRUE(path.startsWith(temporary.path() + '/')) << path.toStdString();
  EXPECT_TRUE(output.contains("quit"));
  EXPECT_FALSE(QFileInfo::exists(path));
  // No private folder of the child is left (the test program's own data folder
  // is, since the child ends without tidying up after itself).
  EXPECT_TRUE(QDir(temporary.path()).entryList({"tavelo-*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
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
