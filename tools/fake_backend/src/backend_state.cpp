/*
 * Derives token expiries and full addresses from the clock, lifetime and base address held in the
 * state. signIn() uses accessTokenExpiry() unless it is given a time of its own.
 */
#include "backend_state.h"

namespace fake {

// The clock gives milliseconds, the lifetime counts seconds.
qint64 BackendState::accessTokenExpiry() const { return nowMs() / 1000 + accessTokenLifetime.count(); }

QString BackendState::absoluteUrl(const QString& serverPath) const {
  // An empty path stays empty, so a missing picture does not turn into the bare base address.
  if (serverPath.isEmpty() || serverPath.startsWith(QLatin1String("http"))) return serverPath;
  return fileBaseUrl + serverPath;
}

IssuedTokens BackendState::signIn(const QString& userId, const DeviceInfo& device,
                                  std::optional<QDateTime> accessExpiry) {
  const qint64 expiry = accessExpiry ? accessExpiry->toSecsSinceEpoch() : accessTokenExpiry();
  return sessions.open(userId, device, nowMs(), expiry);
}

}  // namespace fake
