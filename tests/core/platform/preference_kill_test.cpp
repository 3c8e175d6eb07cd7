// A writer killed at a random moment of its writes must leave the file it was
// replacing or the one it was writing, never a mix. The test runs itself again
// as the writer, kills it with SIGKILL while it writes, and reads what is left.
#include <csignal>
#include <cstdlib>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include "preference_fixture.h"
#include "support/child_environment.h"

namespace {

const char kWriterFileVariable[] = "TAVELO_PREFERENCE_WRITER_FILE";
constexpr int kPayloadItems = 20000;

QStringList payloadOf(int round) { return QStringList(kPayloadItems, QString::number(round)); }

void fillKeyStore(FakeKeyStore& keys) { keys.keys.insert("preference-store-key", QByteArray(32, '\x5a')); }

[[noreturn]] void writeUntilKilled(const QString& path) {
  FakeKeyStore keys;
  fillKeyStore(keys);
  auto store = awaitTask(PreferenceStore::open(path, &keys));
  store->askForProtectionKey();
  // The loop below never returns to the event loop, where the key would come.
  if (!waitUntil([&] { return !store->awaitsProtectionKey(); })) std::abort();
  for (int round = 1;; ++round) {
    store->setStringList("payload", payloadOf(round));
    store->setString("accessToken", QStringLiteral("token-%1").arg(round));
    std::printf("written %d\n", round);
    std::fflush(stdout);
  }
}

using KilledWriter = PreferenceFixture;

TEST_F(KilledWriter, LeavesTheOldFileOrTheNewOne) {
  if (qEnvironmentVariableIsSet(kWriterFileVariable)) writeUntilKilled(qEnvironmentVariable(kWriterFileVariable));
  fillKeyStore(keyStore);
  for (int kill = 1; kill <= 12; ++kill) {
    SCOPED_TRACE(kill);
    QProcess writer;
    QProcessEnvironment environment = childTestEnvironment();
    environment.insert(kWriterFileVariable, path());
    // What the killed writer cannot clean up itself lands in this test's folder.
    environment.insert(QStringLiteral("TMPDIR"), folder.path());
    writer.setProcessEnvironment(environment);
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=KilledWriter.LeavesTheOldFileOrTheNewOne")});
    // Let it get one to three writes in, then kill it at some moment of its
    // writing: a random pause, so the kill does not always land at one spot.
    // The first write replaces a file the last writer left; later ones replace
    // the writer's own.
    const int writes = 1 + kill % 3;
    QByteArray output;
    ASSERT_TRUE(waitUntil(
        [&] {
          output += writer.readAllStandardOutput();
          return output.count("written ") >= writes;
        },
        std::chrono::seconds(60)));
    QThread::usleep(QRandomGenerator::global()->bounded(20000));
    ::kill(static_cast<pid_t>(writer.processId()), SIGKILL);
    ASSERT_TRUE(writer.waitForFinished());
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

    auto store = openStore();
    const std::optional<QStringList> payload = store->getStringList("payload");
    ASSERT_TRUE(payload.has_value());
    ASSERT_EQ(payload->size(), kPayloadItems);
    const int round = payload->first().toInt();
    EXPECT_EQ(*payload, payloadOf(round));
    const QString token = store->getString("accessToken").value_or(QString());
    EXPECT_TRUE(token == QStringLiteral("token-%1").arg(round) || token == QStringLiteral("token-%1").arg(round - 1))
        << token.toStdString() << " after payload " << round;
    EXPECT_TRUE(
        QDir(QFileInfo(path()).absolutePath()).entryList({QStringLiteral("*.unreadable-*")}, QDir::Files).isEmpty());
  }
}

}  // namespace
