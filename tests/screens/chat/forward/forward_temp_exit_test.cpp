// The private folder of fetched files goes with the process: the test runs
// itself again, lets the child make the folder and a file in it, and looks
// for them once the child has ended.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "chat/forward/forward_temp_files.h"
#include "support/child_environment.h"

namespace {

const char kChildVariable[] = "TAVELO_FORWARD_TEMP_CHILD";

[[noreturn]] void makeFolderAndExit() {
  const QString root = ForwardTempFiles::folder();
  QDir(root).mkdir(QStringLiteral("1"));
  QFile file(QDir(root).filePath(QStringLiteral("1/left.txt")));
  if (!file.open(QIODevice::WriteOnly)) std::exit(3);
  file.write("left behind?");
  file.close();
  std::printf("folder %s\n", qPrintable(root));
  std::fflush(stdout);
  std::exit(0);
}

TEST(ForwardTempFolder, IsRemovedWhenTheProcessEnds) {
  if (qEnvironmentVariableIsSet(kChildVariable)) makeFolderAndExit();
  QTemporaryDir shared;
  ASSERT_TRUE(shared.isValid());
  QProcess child;
  QProcessEnvironment environment = childTestEnvironment();
  environment.insert(QString::fromLatin1(kChildVariable), QStringLiteral("1"));
  environment.insert(QStringLiteral("TMPDIR"), shared.path());
  child.setProcessEnvironment(environment);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=ForwardTempFolder.IsRemovedWhenTheProcessEnds")});
  ASSERT_TRUE(child.waitForFinished(60'000));
  ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
  const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
  const qsizetype at = output.indexOf(QStringLiteral("folder "));
  ASSERT_GE(at, 0) << output.toStdString();
  const QString root = output.mid(at + 7).section(QLatin1Char('\n'), 0, 0).trimmed();
  // The child's folder lay in the temporary folder it was given, and is gone.
  EXPECT_EQ(QFileInfo(root).absolutePath(), QFileInfo(shared.path()).absoluteFilePath());
  EXPECT_FALSE(QFileInfo::exists(root));
  // Qt leaves folders of its own there; none of ours remains.
  EXPECT_TRUE(
      QDir(shared.path()).entryList({QStringLiteral("tavelo_chat-*")}, QDir::AllEntries | QDir::Hidden).isEmpty());
}

}  // namespace
