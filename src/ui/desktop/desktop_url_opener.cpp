#include "desktop/desktop_url_opener.h"

#include <QDesktopServices>

#include "support/log.h"

namespace platform {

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
  co_return QDesktopServices::openUrl(url);
}

}  // namespace platform
