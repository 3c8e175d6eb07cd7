// Under a file-size limit a download that grows past it must fail like any
// other failed write, not end the process with SIGXFSZ. The test runs itself
// again under a limit of 64 KiB, as the downloading process, and watches how
// that one ends.
#include <sys/resource.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "files/file_download.h"
#include "support/await.h"
#include "support/child_environment.h"
#include "support/fake_backend_fixture.h"
#include "support/process_limits.h"

namespace {

const char kLimitedDownloaderVariable[] = "TAVELO_LIMITED_DOWNLOADER";
constexpr rlim_t kFileSizeLimit = 64 * 1024;

using FileSizeLimit = FakeBackendTest;

// The downloading process: start-up's signal setting, the limit, then files
// past it, one far past and one whose last few bytes cross it.
void downloadUnderTheLimit(fake::FakeBackend& backend) {
  process_limits::ignoreFileSizeSignal();
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = kFileSizeLimit;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  QTemporaryDir folder;
  for (const qsizetype size : {qsizetype(1024 * 1024), qsizetype(kFileSizeLimit + 10)}) {
    const QString served = QStringLiteral("/files/limit/%1.bin").arg(size);
    backend.state().files.put(served, QStringLiteral("application/octet-stream"), QByteArray(size, 'd'));
    const QString target = folder.filePath(QStringLiteral("%1.bin").arg(size));
    const file_download::Outcome outcome =
        awaitTask(file_download::fetchToFile(backend.httpBaseUrl() + served, target));
    EXPECT_EQ(outcome.kind, file_download::Outcome::Kind::Failed) << size;
    EXPECT_EQ(outcome.error, QString::fromLocal8Bit(std::strerror(EFBIG))) << size;
    EXPECT_FALSE(QFileInfo::exists(target)) << size;
    std::printf("download of %lld bytes: %s\n", static_cast<long long>(size), qPrintable(outcome.error));
  }
}

}  // namespace

TEST_F(FileSizeLimit, ADownloadPastItFailsAndTheProcessGoesOn) {
  if (qEnvironmentVariableIsSet(kLimitedDownloaderVariable)) {
    downloadUnderTheLimit(backend());
    return;
  }
  QProcess downloader;
  QProcessEnvironment environment = childTestEnvironment();
  environment.insert(kLimitedDownloaderVariable, QStringLiteral("1"));
  downloader.setProcessEnvironment(environment);
  downloader.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=FileSizeLimit.ADownloadPastItFailsAndTheProcessGoesOn")});
  ASSERT_TRUE(downloader.waitForFinished(120000));
  const QString output = QString::fromLocal8Bit(downloader.readAllStandardOutput());
  ASSERT_EQ(downloader.exitStatus(), QProcess::NormalExit) << "ended by a signal:\n" << output.toStdString();
  EXPECT_EQ(downloader.exitCode(), 0) << output.toStdString();
  EXPECT_EQ(output.count(QStringLiteral("download of ")), 2) << output.toStdString();
}
