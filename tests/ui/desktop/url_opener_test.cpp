// The desktop's opener of web addresses: through the portal when the bus has
// one, else through the launcher program, and never with the address in any
// output, also when nothing can open it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QVariantMap>

#include "desktop/desktop_url_opener.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"

namespace {

const QString kLoginAddress = QStringLiteral("https://login.example.com/sso?username=ada&password=Secret-Pw-1");
const QByteArray kPassword = "Secret-Pw-1";

// A connection that reaches no bus: no portal to ask.
QDBusConnection noBus() { return QDBusConnection(QStringLiteral("tavelo-opener-no-bus")); }

// Everything written to this process's standard output and error (Qt's
// warnings, the log, and the output of programs it starts) while it lives.
class CapturedOutput {
 public:
  CapturedOutput() {
    m_file.open();
    std::fflush(stdout);
    std::fflush(stderr);
    m_output = dup(STDOUT_FILENO);
    m_error = dup(STDERR_FILENO);
    dup2(m_file.handle(), STDOUT_FILENO);
    dup2(m_file.handle(), STDERR_FILENO);
  }
  ~CapturedOutput() { restore(); }
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Puts the streams back and gives what was written.
  QByteArray text() {
    restore();
    m_file.seek(0);
    return m_file.readAll();
  }

 private:
  void restore() {
    if (m_output < 0) return;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(m_output, STDOUT_FILENO);
    dup2(m_error, STDERR_FILENO);
    close(m_output);
    close(m_error);
    m_output = m_error = -1;
  }

  QTemporaryFile m_file;
  int m_output = -1;
  int m_error = -1;
};

// A launcher that writes what it is given to a file and to standard error, as
// xdg-open does when it fails, and ends with `exitCode`.
QString writeLauncher(const QTemporaryDir& folder, int exitCode) {
  const QString path = folder.filePath(QStringLiteral("launcher-%1").arg(exitCode));
  QFile script(path);
  script.open(QIODevice::WriteOnly);
  script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\necho \"cannot open $1\" >&2\n"
                              "echo \"opening $1\"\nexit %2\n")
                   .arg(folder.filePath(QStringLiteral("handed")))
                   .arg(exitCode)
                   .toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

QByteArray handedAddresses(const QTemporaryDir& folder) {
  QFile file(folder.filePath(QStringLiteral("handed")));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

TEST(DesktopUrlOpener, OpensOnlyWebAddressesThroughTheLauncher) {
  QTemporaryDir folder;
  platform::DesktopUrlOpener opener(writeLauncher(folder, 0), noBus());
  const QString accepted[] = {"https://login.example.com/sso?token=1", "http://example.com", "HTTPS://Example.com/a"};
  for (const QString& address : accepted) {
    SCOPED_TRACE(address.toStdString());
    EXPECT_TRUE(awaitTask(opener.canOpen(QUrl(address))));
    EXPECT_TRUE(awaitTask(opener.open(QUrl(address))));
  }
  const QString refused[] = {
      "file:///etc/passwd", "mailto:someone@example.com", "javascript:alert(1)", "ftp://example.com/file",
      "tavelo://open",      "https:///no-host",           "not a url",           ""};
  for (const QString& address : refused) {
    SCOPED_TRACE(address.toStdString());
    EXPECT_FALSE(awaitTask(opener.canOpen(QUrl(address))));
    EXPECT_FALSE(awaitTask(opener.open(QUrl(address))));
  }
  // The address with a query went as a page of its own (below), the others as they are.
  const QList<QByteArray> handed = handedAddresses(folder).split('\n');
  ASSERT_EQ(handed.size(), 4);
  EXPECT_TRUE(handed[0].endsWith("/open.html")) << handed[0].toStdString();
  EXPECT_FALSE(handed[0].contains("token")) << handed[0].toStdString();
  EXPECT_EQ(handed.mid(1), (QList<QByteArray>{"http://example.com", "https://example.com/a", ""}));
}

namespace {

// A launcher that records every argument it is given and its environment,
// then ends with `exitCode`.
QString writeRecordingLauncher(const QTemporaryDir& folder, int exitCode) {
  const QString path = folder.filePath(QStringLiteral("recording-launcher-%1").arg(exitCode));
  QFile script(path);
  script.open(QIODevice::WriteOnly);
  script.write(
      QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\nenv > '%2'\nexit %3\n")
          .arg(folder.filePath(QStringLiteral("arguments")), folder.filePath(QStringLiteral("environment")))
          .arg(exitCode)
          .toUtf8());
  script.close();
  script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  return path;
}

QByteArray recordedBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether only the owner may read, write or enter `path`.
bool onlyTheOwnerMayUse(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 077) == 0;
}

}  // namespace

// Without a portal, a login address with its password in the query reaches
// the launcher only as the path of a page that this user alone can read,
// which forwards the browser to it and is gone after a while. Every local
// user can read a process's arguments (/proc/PID/cmdline) and its start.
TEST(DesktopUrlOpener, AnAddressWithASecretReachesTheLauncherOnlyAsAPrivatePage) {
  ManualClock clock;
  QTemporaryDir folder;
  platform::DesktopUrlOpener opener(writeRecordingLauncher(folder, 0), noBus());
  const QString addresses[] = {kLoginAddress, QStringLiteral("https://ada:Secret-Pw-1@login.example.com/"),
                               QStringLiteral("https://login.example.com/sso#token=Secret-Pw-1")};
  for (const QString& address : addresses) {
    SCOPED_TRACE(address.toStdString());
    QFile::remove(folder.filePath(QStringLiteral("arguments")));
    ASSERT_TRUE(awaitTask(opener.open(QUrl(address))));
    const QByteArray arguments = recordedBytes(folder.filePath(QStringLiteral("arguments")));
    EXPECT_FALSE(arguments.contains(kPassword)) << arguments.toStdString();
    EXPECT_FALSE(arguments.contains("login.example.com")) << arguments.toStdString();
    EXPECT_FALSE(recordedBytes(folder.filePath(QStringLiteral("environment"))).contains(kPassword));

    const QList<QByteArray> handed = arguments.trimmed().split('\n');
    ASSERT_EQ(handed.size(), 1);
    const QString page = QFile::decodeName(handed.front());
    ASSERT_TRUE(QFileInfo(page).isFile()) << page.toStdString();
    EXPECT_TRUE(onlyTheOwnerMayUse(page));
    EXPECT_TRUE(onlyTheOwnerMayUse(QFileInfo(page).absolutePath()));
    const QString escaped = QUrl(address).toString(QUrl::FullyEncoded).toHtmlEscaped();
    EXPECT_TRUE(
        recordedBytes(page).contains(("<meta http-equiv=\"refresh\" content=\"0; url=" + escaped + "\">").toUtf8()))
        << recordedBytes(page).toStdString();

    clock.advance(platform::DesktopUrlOpener::kForwardingPageLifetime - std::chrono::milliseconds(1));
    EXPECT_TRUE(QFileInfo::exists(page));
    clock.advance(std::chrono::milliseconds(1));
    EXPECT_FALSE(QFileInfo::exists(page));
  }
}

TEST(DesktopUrlOpener, APageALauncherCouldNotOpenIsRemovedAtOnce) {
  ManualClock clock;
  QTemporaryDir folder;
  platform::DesktopUrlOpener opener(writeRecordingLauncher(folder, 3), noBus());
  EXPECT_FALSE(awaitTask(opener.open(QUrl(kLoginAddress))));
  const QString page = QFile::decodeName(recordedBytes(folder.filePath(QStringLiteral("arguments"))).trimmed());
  ASSERT_FALSE(page.isEmpty());
  EXPECT_FALSE(QFileInfo::exists(page));
  EXPECT_EQ(clock.pendingTimers(), 0u);
}

// With no browser at all (no portal, no launcher on the path) and with a
// launcher that fails and names the address, opening says so, and neither the
// log nor standard output or error holds the password.
TEST(DesktopUrlOpener, LeaksNoAddressWhenNothingCanOpenIt) {
  QTemporaryDir folder;
  QTemporaryDir emptyPath;
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", emptyPath.path().toUtf8());
  platform::DesktopUrlOpener noBrowser(QStringLiteral("xdg-open"), noBus());
  platform::DesktopUrlOpener failingLauncher(writeLauncher(folder, 4), noBus());
  LogCapture log;
  CapturedOutput output;
  const bool openedWithoutBrowser = awaitTask(noBrowser.open(QUrl(kLoginAddress)));
  const bool openedByFailingLauncher = awaitTask(failingLauncher.open(QUrl(kLoginAddress)));
  const QByteArray written = output.text();
  qputenv("PATH", path);

  EXPECT_FALSE(openedWithoutBrowser);
  EXPECT_FALSE(openedByFailingLauncher);
  EXPECT_FALSE(handedAddresses(folder).isEmpty()) << "the failing launcher was not run";
  EXPECT_FALSE(handedAddresses(folder).contains(kPassword));
  EXPECT_FALSE(written.contains(kPassword)) << written.toStdString();
  EXPECT_FALSE(written.contains("login.example.com")) << written.toStdString();
  EXPECT_FALSE(log.anyContains(QString::fromUtf8(kPassword))) << log.lines().join('\n').toStdString();
  EXPECT_TRUE(log.contains(QStringLiteral("⚠️ No browser could be started to open a web address")));
}

namespace {

// The desktop portal's OpenURI, on a bus of the test's own.
class FakeOpenUriPortal : public QObject {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.OpenURI")

 public:
  QStringList uris;

 public slots:
  QDBusObjectPath OpenURI(const QString& parentWindow, const QString& uri, const QVariantMap& options) {
    Q_UNUSED(parentWindow);
    Q_UNUSED(options);
    uris.append(uri);
    return QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/1_1/tavelo"));
  }
};

// A private session bus run by dbus-daemon for as long as it lives.
class PrivateBus {
 public:
  PrivateBus() {
    m_daemon.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead()) m_address = m_daemon.readLine().trimmed();
  }
  ~PrivateBus() {
    QDBusConnection::disconnectFromBus(QStringLiteral("tavelo-portal"));
    QDBusConnection::disconnectFromBus(QStringLiteral("tavelo-opener"));
    m_daemon.kill();
    m_daemon.waitForFinished();
  }
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool runs() const { return !m_address.isEmpty(); }
  QDBusConnection connect(const QString& name) const { return QDBusConnection::connectToBus(m_address, name); }

 private:
  QProcess m_daemon;
  QString m_address;
};

}  // namespace

TEST(DesktopUrlOpener, HandsTheAddressToThePortalWhereTheBusHasOne) {
  PrivateBus bus;
  if (!bus.runs()) GTEST_SKIP() << "dbus-daemon cannot be started here";
  FakeOpenUriPortal portal;
  QDBusConnection portalSide = bus.connect(QStringLiteral("tavelo-portal"));
  ASSERT_TRUE(portalSide.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                        QDBusConnection::ExportAllSlots));
  ASSERT_TRUE(portalSide.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

  QTemporaryDir folder;
  platform::DesktopUrlOpener opener(writeLauncher(folder, 0), bus.connect(QStringLiteral("tavelo-opener")));
  EXPECT_TRUE(awaitTask(opener.open(QUrl(kLoginAddress))));
  EXPECT_EQ(portal.uris, QStringList{kLoginAddress});
  EXPECT_TRUE(handedAddresses(folder).isEmpty()) << "the launcher was run as well";
}

#include "url_opener_test.moc"
