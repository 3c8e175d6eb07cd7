// A write that the disk refuses says why in the system's words, however the
// bytes were cut into writes: Qt itself has no reason for a flush that put
// only part of its buffer on disk, and which write meets the limit depends on
// how the bytes arrived (a download's pieces come as the network gives them).
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSaveFile>
#include <QTemporaryDir>

#include "files/save_file.h"
#include "support/file_size_limit.h"

namespace {

constexpr qint64 kDiskLimit = 20'000;

struct CutWrite {
  const char* name;
  QList<qint64> pieces;  // the sizes written one after another
};

}  // namespace

TEST(SaveFileFailure, ARefusedWriteGivesTheSystemsReasonWhereverTheLimitFalls) {
  const CutWrite cuts[] = {
      // Past Qt's buffer: written straight to the file, cut at the limit, and
      // the rest refused by the next write.
      {"one large write", {30'000}},
      // Buffered pieces: the buffer's flush crosses the limit midway.
      {"small pieces", QList<qint64>(30, 1'000)},
      // The limit falls in the last buffered bytes, flushed by the commit.
      {"a last small piece", {19'990, 100}},
      // The file reaches the limit exactly; the commit's flush is refused whole.
      {"exactly to the limit, then more", {kDiskLimit, 10}},
  };
  const QString expected = QString::fromLocal8Bit(std::strerror(EFBIG));
  for (const CutWrite& cut : cuts) {
    SCOPED_TRACE(cut.name);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("kept.bin"));
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("older contents");
    }
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    FileSizeLimit disk;
    disk.refuseBeyond(kDiskLimit);
    bool written = true;
    for (const qint64 piece : cut.pieces) {
      written = save_file::writeAll(file, QByteArray(piece, 'w'));
      if (!written) break;
    }
    if (written) {
      EXPECT_FALSE(save_file::commitFlushed(file));
    }
    EXPECT_EQ(save_file::failureReason(file), expected);
    file.cancelWriting();
    disk.allow();
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "older contents");
  }
}
