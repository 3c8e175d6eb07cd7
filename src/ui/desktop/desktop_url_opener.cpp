#include "desktop/desktop_url_opener.h"

#include <qcoro/qcorosignal.h>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QVariantMap>

#include "platform/deleted_later.h"
#include "platform/process_start.h"
#include "platform/session_bus.h"
#include "support/async.h"
#include "support/log.h"

namespace platform {
namespace {

// A portal that does not answer in this time is taken as absent.
constexpr int kPortalAnswerMs = 5000;

}  // namespace

DesktopUrlOpener::DesktopUrlOpener(QString launcher, std::optional<QDBusConnection> bus)
    : m_launcher(std::move(launcher)), m_bus(std::move(bus)) {}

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
  const bool byLauncher = co_await openThroughLauncher(address);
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
