// A disk that refuses the store's writes must never cost the file it has: a
// full home folder once turned a theme switch into an empty preference file,
// and the next start signed the user out with every setting gone. Two ways a
// disk refuses: a small file system that is full (mounting one needs root;
// the case is skipped without), and a file-size limit on the process (always).
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "preference_fixture.h"
#include "support/file_size_limit.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

namespace {

// Something that makes every write of the store's file fail while it refuses.
class RefusingDisk {
 public:
  virtual ~RefusingDisk() = default;
  virtual void refuse() = 0;
  virtual void allow() = 0;
};

// A 64 KiB file system mounted over the store's folder, filled up by refuse().
class FullFileSystem : public RefusingDisk {
 public:
  explicit FullFileSystem(QString folder) : m_folder(std::move(folder)) {}
  ~FullFileSystem() override {
    if (m_mounted) umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
  }
  // Why it could not be mounted, or an empty text once it is.
  QString mount() {
    QDir().mkpath(m_folder);
    if (::mount("tmpfs", QFile::encodeName(m_folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                "size=64k,mode=0700") != 0)
      return QString::fromLocal8Bit(std::strerror(errno));
    m_mounted = true;
    return {};
  }
  void refuse() override {
    QFile filler(fillerPath());
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
  }
  void allow() override { ASSERT_TRUE(QFile::remove(fillerPath())); }

 private:
  QString fillerPath() const { return m_folder + QStringLiteral("/filler"); }

  QString m_folder;
  bool m_mounted = false;
};

// A file-size limit of 0 bytes on the process.
class LimitedFileSize : public RefusingDisk {
 public:
  void refuse() override { m_limit.refuse(); }
  void allow() override { m_limit.allow(); }

 private:
  FileSizeLimit m_limit;
};

class RefusedPreferenceWrites : public PreferenceFixture {
 protected:
  // The store keeps its file and this run's changes while the disk refuses,
  // says so once, and writes them all with the first change after.
  void expectTheFileKeptThrough(RefusingDisk& disk) {
    auto store = openStore();
    ASSERT_TRUE(store->setString("accessToken", "a.b.c"));
    ASSERT_TRUE(store->setString("userId", "7"));
    ASSERT_TRUE(store->setString("app_theme", "light"));
    const QByteArray before = fileBytes();
    ASSERT_FALSE(before.isEmpty());

    LogCapture log;
    disk.refuse();
    EXPECT_FALSE(store->setString("app_theme", "dark"));
    EXPECT_FALSE(store->setDouble("font_scale", 1.3));
    EXPECT_FALSE(store->remove("userId"));
    disk.allow();
    EXPECT_EQ(fileBytes(), before) << "the old file stays as it was";
    EXPECT_EQ(store->getString("app_theme"), "dark") << "this run still sees its changes";
    EXPECT_FALSE(store->containsKey("userId"));
    EXPECT_EQ(log.lines().filter(QStringLiteral("❌ Could not write the preference file ")).size(), 1);
    const QFileInfo file(path());
    EXPECT_EQ(file.dir().entryList({file.fileName() + QStringLiteral(".*")}, QDir::Files), QStringList())
        << "no new file is left behind";

    EXPECT_TRUE(store->setBool("isLoggedIn", true));
    EXPECT_TRUE(log.contains(QStringLiteral("✅ The preference file is written again")));
    auto reopened = openStore();
    expectStrings(*reopened, {{"accessToken", "a.b.c"}, {"app_theme", "dark"}});
    EXPECT_EQ(reopened->getDouble("font_scale"), 1.3);
    EXPECT_EQ(reopened->getBool("isLoggedIn"), true);
    EXPECT_FALSE(reopened->containsKey("userId"));
  }

  // A sign-out while the disk refuses holds at the next start, though the
  // file still holds the sealed tokens; once the disk takes writes again, the
  // retry writes what the run holds, the kept protected values included.
  void expectASignOutToHoldThrough(RefusingDisk& disk) {
    auto store = openStore();
    ASSERT_TRUE(store->setString("accessToken", "a.b.c"));
    ASSERT_TRUE(store->setString("refreshToken", "refresh-1"));
    ASSERT_TRUE(store->setString("userId", "7"));
    ASSERT_TRUE(store->setString("my_fcm_token", "push-1"));
    ASSERT_TRUE(store->setString("app_theme", "light"));
    ManualClock clock;
    LogCapture log;
    disk.refuse();
    for (const char* key : {"accessToken", "refreshToken", "userId"}) EXPECT_FALSE(store->remove(key)) << key;
    awaitTask(store->holdRemovals());
    EXPECT_TRUE(fileObject().contains("accessToken")) << "the file could not be rewritten";

    {
      // The next start, the disk still full.
      auto restarted = openStore();
      EXPECT_FALSE(restarted->containsKey("accessToken"));
      EXPECT_FALSE(restarted->containsKey("refreshToken"));
      expectStrings(*restarted, {{"userId", "7"}, {"app_theme", "light"}});
    }

    disk.allow();
    EXPECT_FALSE(log.contains(QStringLiteral("✅ The preference file is written again")));
    clock.advance(PreferenceStore::kWriteRetry);
    EXPECT_TRUE(log.contains(QStringLiteral("✅ The preference file is written again")));
    auto reopened = openStore();
    for (const char* key : {"accessToken", "refreshToken", "userId"}) EXPECT_FALSE(reopened->containsKey(key)) << key;
    expectStrings(*reopened, {{"my_fcm_token", "push-1"}, {"app_theme", "light"}});
  }
};

}  // namespace

TEST_F(RefusedPreferenceWrites, ASignOutOnAFullFileSystemHoldsAtTheNextStart) {
  FullFileSystem disk(QFileInfo(path()).absolutePath());
  if (const QString problem = disk.mount(); !problem.isEmpty())
    GTEST_SKIP() << "no small file system can be mounted here (" << problem.toStdString() << "); it takes root";
  expectASignOutToHoldThrough(disk);
}

TEST_F(RefusedPreferenceWrites, ASignOutUnderAFileSizeLimitHoldsAtTheNextStart) {
  LimitedFileSize disk;
  expectASignOutToHoldThrough(disk);
}

TEST_F(RefusedPreferenceWrites, AFullFileSystemLeavesTheOldFile) {
  FullFileSystem disk(QFileInfo(path()).absolutePath());
  if (const QString problem = disk.mount(); !problem.isEmpty())
    GTEST_SKIP() << "no small file system can be mounted here (" << problem.toStdString() << "); it takes root";
  expectTheFileKeptThrough(disk);
}

TEST_F(RefusedPreferenceWrites, AFileSizeLimitLeavesTheOldFile) {
  LimitedFileSize disk;
  expectTheFileKeptThrough(disk);
}

// A disk that fills up midway through the file: the log names the system's
// reason, not Qt's "Unknown error" for a write that stopped short.
TEST_F(RefusedPreferenceWrites, TheLogSaysWhyTheDiskRefusedTheFile) {
  auto store = openStore();
  ASSERT_TRUE(store->setString("app_theme", "light"));
  const QByteArray before = fileBytes();
  LogCapture log;
  FileSizeLimit disk;
  disk.refuseBeyond(static_cast<rlim_t>(before.size()) + 10);
  EXPECT_FALSE(store->setString("userFullName", QString(2000, u'n')));
  disk.allow();
  EXPECT_EQ(fileBytes(), before);
  EXPECT_TRUE(log.contains(QStringLiteral("❌ Could not write the preference file ") + path() + QStringLiteral(": ") +
                           QString::fromLocal8Bit(std::strerror(EFBIG)) +
                           QStringLiteral("; the old file is kept and changes live in memory until a write succeeds")))
      << log.lines().join(QLatin1Char('\n')).toStdString();
}
