#include "desktop/desktop_url_opener.h"

#include <qcoro/qcorosignal.h>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFile>
#include <QProcess>
#include <QVariantMap>

#include "files/private_temp_folder.h"
#include "platform/deleted_later.h"
#include "platform/process_start.h"
#include "platform/session_bus.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/log.h"

namespace platform {
namespace {

// A portal that does not answer in this time is taken as absent.
constexpr int kPortalAnswerMs = 5000;

// A page that sends the browser straight on to `address`, with a link for a
// browser that does not follow the refresh.
QByteArray forwardingPageText(const QString& address) {
  const QString shown = address.toHtmlEscaped();
  return QStringLiteral(
             "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\">"
             "<meta name=\"referrer\" content=\"no-referrer\">"
             "<meta http-equiv=\"refresh\" content=\"0; url=%1\"><title>Tavelo Chat</title></head>"
             "<body><p><a href=\"%1\">Continue</a></p></body></html>\n")
      .arg(shown)
      .toUtf8();
}

// The forwarding page for `address` in a folder of its own inside the
// private temporary folder, readable by its owner only; its path, or none.
std::optional<QString> writeForwardingPage(const QString& address) {
  const std::optional<QString> path = PrivateTempFolder::instance().pathFor(QStringLiteral("open.html"));
  if (!path) return std::nullopt;
  QFile page(*path);
  const QByteArray text = forwardingPageText(address);
  if (!page.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      page.write(text) != text.size() || !page.flush()) {
    PrivateTempFolder::instance().release(*path);
    return std::nullopt;
  }
  return path;
}

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(QString launcher, std::optional<QDBusConnection> bus)
    : m_launcher(std::move(launcher)), m_bus(std::move(bus)) {}

bool DesktopUrlOpener::carriesSecrets(const QUrl& url) {
  return url.hasQuery() || url.hasFragment() || !url.userInfo().isEmpty();
}

bool DesktopUrlOpener::isWebAddress(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
         !url.host().isEmpty();
}

QCoro::Task<bool> DesktopUrlOpener::canOpen(QUrl url) { co_return isWebAddress(url); }

QCoro::Task<bool> DesktopUrlOpener::open(QUrl url) {
  if (!isWebAddress(url)) {
    logLine(QStringLiteral("⚠️ Refused to open an address that is not http or https: ") + url.scheme());
    co_return false;
  }
  const QString address = url.toString(QUrl::FullyEncoded);
  const bool byPortal = co_await openThroughPortal(address);
  if (byPortal) co_return true;
  bool byLauncher = false;
  if (carriesSecrets(url)) {
    byLauncher = co_await openThroughForwardingPage(address);
  } else {
    byLauncher = co_await openThroughLauncher(address);
  }
  if (!byLauncher) logLine(QStringLiteral("⚠️ No browser could be started to open a web address"));
  co_return byLauncher;
}

QCoro::Task<bool> DesktopUrlOpener::openThroughPortal(QString address) {
  if (!m_bus) {
    if (!sessionBusKnown()) co_return false;
    m_bus = QDBusConnection::sessionBus();
  }
  if (!m_bus->isConnected()) co_return false;
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.OpenURI"), QStringLiteral("OpenURI"));
  call << QString() << address << QVariantMap();
  const DeletedLater<QDBusPendingCallWatcher> answer(
      new QDBusPendingCallWatcher(m_bus->asyncCall(call, kPortalAnswerMs)));
  if (!answer->isFinished()) {
    NextEmission finished{answer.get(), &QDBusPendingCallWatcher::finished};
    co_await finished;
  }
  co_return !answer->isError();
}

QCoro::Task<bool> DesktopUrlOpener::openThroughForwardingPage(QString address) {
  const std::optional<QString> page = writeForwardingPage(address);
  if (!page) {
    logLine(QStringLiteral("⚠️ Could not write the page that forwards the browser to a web address"));
    co_return false;
  }
  const QString pagePath = *page;
  const bool opened = co_await openThroughLauncher(pagePath);
  // The browser reads the page when it starts; once it has had the time, the
  // address goes from the disk too. A launcher that failed read nothing.
  if (!opened) {
    PrivateTempFolder::instance().release(pagePath);
  } else {
    Clock::current().callAfter(kForwardingPageLifetime,
                               [pagePath] { PrivateTempFolder::instance().release(pagePath); });
  }
  co_return opened;
}

QCoro::Task<bool> DesktopUrlOpener::openThroughLauncher(QString address) {
  // Not owned by this call: a launcher that waits for the browser it started
  // outlives it and deletes itself when it ends.
  auto* launcher = new QProcess;
  launcher->setStandardInputFile(QProcess::nullDevice());
  launcher->setStandardOutputFile(QProcess::nullDevice());
  launcher->setStandardErrorFile(QProcess::nullDevice());
  launcher->start(m_launcher, {address});
  ProcessStart start{launcher, {}, {}};
  const bool started = co_await start;
  if (!started) {
    launcher->deleteLater();
    co_return false;
  }
  const auto ended = co_await qCoro(launcher, &QProcess::finished, kLauncherVerdictTime);
  if (!ended) {
    QObject::connect(launcher, &QProcess::finished, launcher, &QObject::deleteLater);
    co_return true;
  }
  launcher->deleteLater();
  co_return launcher->exitStatus() == QProcess::NormalExit && launcher->exitCode() == 0;
}

}  // namespace platform
