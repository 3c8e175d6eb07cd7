// A restart as a real second process: this program signs in, ends its
// application, and runs itself again as the next start over the same
// preference file and secret-store key, against the same fake backend. The
// second process is judged by its log lines and by what the backend heard.
#include <gtest/gtest.h>

#include <QProcess>

#include "config/app_config.h"
#include "journey_fixture.h"
#include "support/child_environment.h"

namespace {

// Set for the second process only: the first one's preference file, backend
// and secret-store keys ("account=base64" pairs, comma-separated).
const QString kPreferenceFileVariable = QStringLiteral("TAVELO_SECOND_PROCESS_PREFERENCES");
const QString kBackendVariable = QStringLiteral("TAVELO_SECOND_PROCESS_BACKEND");
const QString kKeysVariable = QStringLiteral("TAVELO_SECOND_PROCESS_KEYS");

QString encodedKeys(const QMap<QString, QByteArray>& keys) {
  QStringList pairs;
  for (auto it = keys.begin(); it != keys.end(); ++it)
    pairs.append(it.key() + u'=' + QString::fromLatin1(it.value().toBase64()));
  return pairs.join(u',');
}

QMap<QString, QByteArray> decodedKeys(const QString& text) {
  QMap<QString, QByteArray> keys;
  for (const QString& pair : text.split(u',', Qt::SkipEmptyParts)) {
    const qsizetype equals = pair.indexOf(u'=');
    keys.insert(pair.left(equals), QByteArray::fromBase64(pair.mid(equals + 1).toLatin1()));
  }
  return keys;
}

using SecondProcess = SignInJourney;

TEST_F(SecondProcess, StartsOnTheStoredSessionWithoutSigningIn) {
  if (qEnvironmentVariableIsSet(qPrintable(kPreferenceFileVariable))) {
    // The second process: the same secret store and file, the first process's backend.
    fakes.keyStore->keys = decodedKeys(qEnvironmentVariable(qPrintable(kKeysVariable)));
    config::overrideBackendBaseUrl(qEnvironmentVariable(qPrintable(kBackendVariable)));
    PreferenceStore::useFileForTesting(qEnvironmentVariable(qPrintable(kPreferenceFileVariable)));
    store = awaitTask(PreferenceStore::reopenForTesting());
    ASSERT_TRUE(startOn(QStringLiteral("/home")));
    return;
  }

  ASSERT_NO_FATAL_FAILURE(signInAs(QStringLiteral("9876543210")));
  endTheProcess();
  backend().clearRequests();

  QProcess next;
  QProcessEnvironment environment = childTestEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  environment.insert(kPreferenceFileVariable, preferenceFile());
  environment.insert(kBackendVariable, backend().httpsBaseUrl());
  environment.insert(kKeysVariable, encodedKeys(fakes.keyStore->keys));
  next.setProcessEnvironment(environment);
  next.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=SecondProcess.StartsOnTheStoredSessionWithoutSigningIn")});
  // This process keeps serving the backend while the next one runs.
  ASSERT_TRUE(waitUntil([&] { return next.state() == QProcess::NotRunning; }, std::chrono::seconds(120)));
  const QString output = QString::fromUtf8(next.readAllStandardOutput());
  EXPECT_EQ(next.exitStatus(), QProcess::NormalExit) << output.toStdString();
  EXPECT_EQ(next.exitCode(), 0) << output.toStdString();

  const QStringList lines = output.split(u'\n');
  EXPECT_TRUE(lines.contains(QStringLiteral("   → Session found in storage"))) << output.toStdString();
  EXPECT_TRUE(lines.contains(QStringLiteral("🎯 SplashScreen: Navigating to /home"))) << output.toStdString();
  EXPECT_FALSE(lines.contains(QStringLiteral("❌ Navigate LOGIN"))) << output.toStdString();
  // The session's token is still good: nothing to send for it, only the home page's own loads.
  const QStringList homeLoads{QStringLiteral("/api/home/chats"), QStringLiteral("/api/account/getsavedaccounts")};
  for (const fake::RecordedRequest& request : backend().requests())
    EXPECT_TRUE(homeLoads.contains(request.path)) << request.path.toStdString();
}

}  // namespace
