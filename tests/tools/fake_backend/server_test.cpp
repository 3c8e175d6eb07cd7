// The run command: fake_backend_server with its console output and signals.
#include <csignal>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "support/await.h"
#include "support/fake_backend_fixture.h"
#include "wire_client.h"

namespace {
// The server may start slowly on a busy machine or under the sanitizers.
constexpr std::chrono::seconds kPatience{60};

// Runs the real server executable as a child process. start() launches it, awaitLine() reads its
// standard output forward, and stopsWith() sends a signal and judges the exit. The process and the
// lines read so far are the only state these share.
class Server : public ::testing::Test {
 protected:
  void TearDown() override {
    // A test that leaves early on a failed ASSERT never reaches stopsWith(), so the child is ended
    // here. The wait lets QProcess take note of the exit before it is destroyed.
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }

  // Returns before the server is ready, so a test waits for a console line or for the exit next.
  // The extra arguments follow the common ones.
  void start(const QStringList& extra) {
    process.setProgram(QStringLiteral(FAKE_BACKEND_SERVER));
    // Port 0 lets the system choose a free port, so parallel runs don't collide. The tests learn
    // the real port from the ready line.
    process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cert-dir"),
                                     fake::testCertificateDir()} +
                         extra);
    // With separate channels, readLine() sees standard output alone, and error output can't get
    // between the awaited lines.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // What is checked here is the server's console and signals. The leak check
    // at its exit is left out: with the large data sets, LeakSanitizer's own
    // stop of the exiting process's threads can fail and turn a clean exit
    // into an error.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value(QStringLiteral("ASAN_OPTIONS"));
    // The options are a colon-separated list. A value of "verbosity=1" becomes
    // "verbosity=1:detect_leaks=0", and an unset one becomes just "detect_leaks=0". Coming last,
    // it overrides an earlier detect_leaks in the same list.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       sanitizer + (sanitizer.isEmpty() ? "" : ":") + QStringLiteral("detect_leaks=0"));
    process.setProcessEnvironment(environment);
    process.start();
  }

  // The next console line that matches `pattern`, its first capture.
  QString awaitLine(const QString& pattern) {
    const QRegularExpression expression(pattern);
    // The end of the process also ends the wait, so a server that dies at once fails its test
    // quickly rather than after a minute.
    const auto readable = [&] { return process.canReadLine() || process.state() == QProcess::NotRunning; };
    while (waitUntil(readable, kPatience)) {
      // Whole lines still buffered after the exit are read first; only when none is left is the
      // search given up.
      if (!process.canReadLine()) return {};
      const QString line = QString::fromUtf8(process.readLine()).trimmed();
      lines.append(line);
      // A pattern needs a capture group: without one the result would be empty, the same as no
      // match.
      if (const auto match = expression.match(line); match.hasMatch()) return match.captured(1);
    }
    return {};
  }

  // Call it only while the process runs: processId() is 0 otherwise, and a signal sent to 0 goes
  // to the test's own process group.
  bool stopsWith(int signal) {
    ::kill(pid_t(process.processId()), signal);
    // A process killed by the signal's default action reports CrashExit. NormalExit with code 0
    // therefore shows that the server caught the signal and left by itself.
    return waitUntil([&] { return process.state() == QProcess::NotRunning; }, kPatience) &&
           process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  QProcess process;
  // Every line awaitLine() has taken, matching or not, in order; printed when the ready line never
  // comes.
  QStringList lines;
};

TEST_F(Server, SignInFlowWorksAgainstTheRunningServer) {
  trustedTestCertificates();
  start({QStringLiteral("--demo")});
  const QString base = awaitLine(QStringLiteral("^fake backend listening on (https://127\\.0\\.0\\.1:\\d+)$"));
  ASSERT_FALSE(base.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
  // awaitLine() also stores the lines it skips, so a count of one means that nothing was printed
  // before the ready line.
  EXPECT_EQ(lines.size(), 1) << "the ready line comes first";
  EXPECT_EQ(awaitLine(QStringLiteral("^demo user: (.+)$")), QStringLiteral("+91 9876543210"));
  WireClient client(base);

  const QString userId = client.post(QStringLiteral("/api/auth/checkregitermobile?mobile=9876543210"))
                             .data()
                             .toObject()
                             .value("userId")
                             .toString();
  ASSERT_FALSE(userId.isEmpty());
  client.post(QStringLiteral("/api/auth/generate-otp"), QJsonObject{{"userId", userId}, {"otpType", "ALL"}});
  // The login below sends the digits printed here, so it succeeds only if the console shows the
  // code that login accepts for this number.
  const QString code = awaitLine(QStringLiteral("^one-time code for user \\d+ \\(9876543210, ALL\\): (\\d{6})$"));
  ASSERT_EQ(code.size(), 6);
  const QJsonObject session =
      client
          .post(QStringLiteral("/api/auth/login/otp"),
                QJsonObject{{"username", "9876543210"}, {"otp", code}, {"device", QJsonObject{}}})
          .json();
  ASSERT_TRUE(session.value("accessToken").isString());
  const QString refreshToken = session.value("refreshToken").toString();
  const WireReply renewed = client.post(QStringLiteral("/api/auth/refresh-token?RefreshToken=") + refreshToken,
                                        QJsonObject{{"RefreshToken", refreshToken}, {"userId", userId}});
  EXPECT_TRUE(renewed.data().toObject().value("accessToken").isString());
  // The token from the refresh replaces none from the login, which was never set. The chat list
  // therefore answers only if the renewed token is good.
  client.setToken(renewed.data().toObject().value("accessToken").toString());
  EXPECT_FALSE(client.get(QStringLiteral("/api/home/chats")).data().toArray().isEmpty());

  EXPECT_TRUE(stopsWith(SIGTERM));
}

TEST_F(Server, StopsOnInterruptAndServesScaleData) {
  trustedTestCertificates();
  start({QStringLiteral("--scale"), QStringLiteral("50,10"), QStringLiteral("--scale-set")});
  // The ready line is awaited before the signal, since a signal that arrives before the server
  // handles it could end the process abnormally.
  ASSERT_FALSE(awaitLine(QStringLiteral("^fake backend listening on (https://.+)$")).isEmpty());
  // SIGINT is what Ctrl+C in a terminal sends; the other tests stop the server with SIGTERM.
  EXPECT_TRUE(stopsWith(SIGINT));
}

// Every switch a person needs to reproduce a failure by hand: a fixed code, a
// short token lifetime, faults by path, and the request log.
TEST_F(Server, FaultsCodeTokenLifetimeAndRequestLogComeFromTheCommandLine) {
  trustedTestCertificates();
  QTemporaryDir folder;
  const QString logPath = folder.filePath(QStringLiteral("requests.log"));
  // The first fault answers the chat list with status 503 and the given body for two requests. The
  // second spoils every path under /api/user/ without an end.
  start({QStringLiteral("--demo"), QStringLiteral("--code"), QStringLiteral("424242"),
         QStringLiteral("--token-lifetime"), QStringLiteral("120"), QStringLiteral("--request-log"), logPath,
         QStringLiteral("--fault"), QStringLiteral("/api/home/chats=status:503:{\"success\":false}@2"),
         QStringLiteral("--fault"), QStringLiteral("/api/user/*=malformed@always")});
  const QString base = awaitLine(QStringLiteral("^fake backend listening on (https://127\\.0\\.0\\.1:\\d+)$"));
  ASSERT_FALSE(base.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
  WireClient client(base);

  client.post(QStringLiteral("/api/auth/generate-otp"), QJsonObject{{"userId", "1001"}, {"otpType", "ALL"}});
  EXPECT_EQ(awaitLine(QStringLiteral("^one-time code for user 1001 \\(9876543210, ALL\\): (\\d{6})$")),
            QStringLiteral("424242"));
  const QJsonObject session =
      client
          .post(QStringLiteral("/api/auth/login/otp"),
                QJsonObject{{"username", "9876543210"}, {"otp", "424242"}, {"device", QJsonObject{}}})
          .json();
  // A JWT is header, payload and signature joined by dots. The claims are in the second part, in
  // the URL-safe Base64 alphabet.
  const QList<QByteArray> jwt = session.value("accessToken").toString().toLatin1().split('.');
  ASSERT_EQ(jwt.size(), 3) << QJsonDocument(session).toJson().toStdString();
  const QJsonObject claims =
      QJsonDocument::fromJson(QByteArray::fromBase64(jwt[1], QByteArray::Base64UrlEncoding)).object();
  // Both claims count seconds, so their difference is the value given to --token-lifetime.
  EXPECT_EQ(claims.value("exp").toInteger() - claims.value("iat").toInteger(), 120);
  client.setToken(session.value("accessToken").toString());

  // Two rounds use up the "@2" of the fault; the third request, after the loop, must get the
  // ordinary answer.
  for (int round = 0; round < 2; ++round) {
    const WireReply spoiled = client.get(QStringLiteral("/api/home/chats"));
    EXPECT_EQ(spoiled.status, 503);
    EXPECT_EQ(spoiled.body, "{\"success\":false}");
  }
  EXPECT_EQ(client.get(QStringLiteral("/api/home/chats")).status, 200) << "two requests only";
  const WireReply malformed = client.get(QStringLiteral("/api/user/getprofile"));
  EXPECT_EQ(malformed.status, 200);
  // fromJson() gives a null document for text it can't parse. The status above is still 200, so
  // this fault spoils the body alone.
  EXPECT_TRUE(QJsonDocument::fromJson(malformed.body).isNull());

  QFile log(logPath);
  ASSERT_TRUE(log.open(QIODevice::ReadOnly));
  // Without trimmed(), the newline after the last entry would make split() add an empty seventh
  // one.
  const QList<QByteArray> logged = log.readAll().trimmed().split('\n');
  // The code request, the login, three chat lists and one profile make six, so faulted requests
  // are logged too. By index these are 0, 1, 2 to 4, and 5.
  ASSERT_EQ(logged.size(), 6);
  // Only the start is compared, because the JSON body follows the path. The GET entries below have
  // no body and are compared whole.
  EXPECT_TRUE(logged[0].startsWith("POST https /api/auth/generate-otp {\"")) << logged[0].toStdString();
  EXPECT_EQ(logged[2].toStdString(), "GET https /api/home/chats");
  EXPECT_EQ(logged[5].toStdString(), "GET https /api/user/getprofile");
  EXPECT_TRUE(stopsWith(SIGTERM));
}

TEST_F(Server, RefusesBadArguments) {
  for (const QStringList& arguments :
       {QStringList{QStringLiteral("--scale"), QStringLiteral("ten")},
        QStringList{QStringLiteral("--port"), QStringLiteral("99999")},
        QStringList{QStringLiteral("--fault"), QStringLiteral("/api/home/chats=explode")},
        QStringList{QStringLiteral("--token-lifetime"), QStringLiteral("-5")}}) {
    start(arguments);
    // Each round must end before the next, as the same QProcess is started again and can't start
    // while it runs.
    ASSERT_TRUE(process.waitForFinished());
    // Code 2 tells a refusal of the arguments from a clean exit with 0. The four cases are a scale
    // that isn't numbers, a port above 65535, an unknown kind of fault and a negative lifetime.
    EXPECT_EQ(process.exitCode(), 2) << arguments.join(QLatin1Char(' ')).toStdString();
  }
}
}  // namespace
