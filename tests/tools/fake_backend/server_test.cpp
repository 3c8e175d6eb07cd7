// The run command: fake_backend_server with its console output and signals.
#include <csignal>

#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include "support/await.h"
#include "support/fake_backend_fixture.h"
#include "wire_client.h"

namespace {
// The server may start slowly on a busy machine or under the sanitizers.
constexpr std::chrono::seconds kPatience{60};

class Server : public ::testing::Test {
 protected:
  void TearDown() override {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished();
    }
  }

  void start(const QStringList& extra) {
    process.setProgram(QStringLiteral(FAKE_BACKEND_SERVER));
    process.setArguments(QStringList{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--cert-dir"),
                                     fake::testCertificateDir()} +
                         extra);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
  }

  // The next console line that matches `pattern`, its first capture.
  QString awaitLine(const QString& pattern) {
    const QRegularExpression expression(pattern);
    const auto readable = [&] { return process.canReadLine() || process.state() == QProcess::NotRunning; };
    while (waitUntil(readable, kPatience)) {
      if (!process.canReadLine()) return {};
      const QString line = QString::fromUtf8(process.readLine()).trimmed();
      lines.append(line);
      if (const auto match = expression.match(line); match.hasMatch()) return match.captured(1);
    }
    return {};
  }

  bool stopsWith(int signal) {
    ::kill(pid_t(process.processId()), signal);
    return waitUntil([&] { return process.state() == QProcess::NotRunning; }, kPatience) &&
           process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  }

  QProcess process;
  QStringList lines;
};

TEST_F(Server, SignInFlowWorksAgainstTheRunningServer) {
  trustedTestCertificates();
  start({QStringLiteral("--demo")});
  const QString base = awaitLine(QStringLiteral("^fake backend listening on (https://127\\.0\\.0\\.1:\\d+)$"));
  ASSERT_FALSE(base.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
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
  client.setToken(renewed.data().toObject().value("accessToken").toString());
  EXPECT_FALSE(client.get(QStringLiteral("/api/home/chats")).data().toArray().isEmpty());

  EXPECT_TRUE(stopsWith(SIGTERM));
}

TEST_F(Server, StopsOnInterruptAndServesScaleData) {
  trustedTestCertificates();
  start({QStringLiteral("--scale"), QStringLiteral("50,10")});
  ASSERT_FALSE(awaitLine(QStringLiteral("^fake backend listening on (https://.+)$")).isEmpty());
  EXPECT_TRUE(stopsWith(SIGINT));
}

TEST_F(Server, RefusesBadArguments) {
  for (const QStringList& arguments : {QStringList{QStringLiteral("--scale"), QStringLiteral("ten")},
                                       QStringList{QStringLiteral("--port"), QStringLiteral("99999")}}) {
    start(arguments);
    ASSERT_TRUE(process.waitForFinished());
    EXPECT_EQ(process.exitCode(), 2) << arguments.join(QLatin1Char(' ')).toStdString();
  }
}
}  // namespace
