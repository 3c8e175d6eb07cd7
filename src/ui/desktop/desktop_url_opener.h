#pragma once

#include <chrono>
#include <optional>

#include <QDBusConnection>
#include <QString>

#include "platform/url_opener.h"

namespace platform {

// Hands web addresses to the desktop: to the desktop portal's OpenURI where the
// session bus has one (the user's own), otherwise to a launcher program
// (xdg-open) whose output is discarded. Addresses carry secrets (a saved
// account's login address holds its password in its query), so no address
// ever reaches a log, a warning or this program's standard output or error;
// Qt's own opener would print it when no browser is found. Nor does an address
// with a query, a fragment or user information reach the launcher's
// arguments, which every local user can read: the launcher is given a page,
// readable by this user only, that forwards the browser to the address and is
// removed after a while.
//
// Only http and https addresses are opened: the addresses come from the
// service and from messages, and other schemes (file, custom handlers) could
// start local programs.
class DesktopUrlOpener : public UrlOpener {
 public:
  // How long a launcher has to report that it could not open the address; one
  // still running then has started the browser (xdg-open may wait for it).
  static constexpr std::chrono::milliseconds kLauncherVerdictTime{2000};
  // How long a forwarding page stays for the browser to read it.
  static constexpr std::chrono::milliseconds kForwardingPageLifetime{60000};

  // `bus`: where to look for the portal, the session bus (connected on the
  // first opening) when none is given.
  explicit DesktopUrlOpener(QString launcher = QStringLiteral("xdg-open"), std::optional<QDBusConnection> bus = {});

  QCoro::Task<bool> canOpen(QUrl url) override;
  // False, and a log line without the address, when nothing could open it.
  QCoro::Task<bool> open(QUrl url) override;

  static bool isWebAddress(const QUrl& url);
  // Whether `url` may carry a secret: a query, a fragment or user information.
  static bool carriesSecrets(const QUrl& url);

 private:
  QCoro::Task<bool> openThroughPortal(QString address);
  QCoro::Task<bool> openThroughForwardingPage(QString address);
  QCoro::Task<bool> openThroughLauncher(QString address);

  QString m_launcher;
  std::optional<QDBusConnection> m_bus;
};

}  // namespace platform
