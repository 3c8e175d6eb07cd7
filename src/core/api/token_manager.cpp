#include "api/token_manager.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

#include "api/http_exchange.h"
#include "api/jwt_expiry.h"
#include "config/app_config.h"
#include "platform/preference_keys.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/http.h"
#include "support/log.h"
#include "support/ordered_json.h"
#include "support/url_encoding.h"

namespace {

QString localTimeText(const QDateTime& time) {
  return time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString text(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }

// The longest token taken: far above any the service issues, so that a longer
// value is not a token.
constexpr qsizetype kLongestToken = 16 * 1024;

// A renewed token is taken from "data" when it carries one, else from the top
// level; only a non-empty text of a sane length is a token.
std::optional<QString> renewedValue(const QJsonObject& reply, const QString& key) {
  const QJsonValue data = reply.value(QLatin1String("data"));
  QJsonValue value;
  if (data.isObject() && data.toObject().contains(key)) value = data.toObject().value(key);
  if (value.isUndefined() || value.isNull()) value = reply.value(key);
  if (!value.isString()) return std::nullopt;
  const QString token = value.toString();
  if (token.isEmpty() || token.size() > kLongestToken) return std::nullopt;
  return token;
}

// What the clearing awaits first: nothing outside tests (pauseClearingForTesting).
std::function<QCoro::Task<>()>& clearingPause() {
  static std::function<QCoro::Task<>()> pause;
  return pause;
}

}  // namespace

TokenManager& TokenManager::instance() {
  static TokenManager manager;
  return manager;
}

QCoro::Task<> TokenManager::initialize() {
  // The start-up sequence has opened the store into `preferences` by now; a
  // keeper used without it treats the missing store as a failure.
  logLine(QStringLiteral(" TokenManager initialized"));
  co_return;
}

QCoro::Task<bool> TokenManager::hasValidSession() {
  if (!preferences) {
    logLine(QStringLiteral(" Error checking session: the preference store is not open"));
    co_return false;
  }
  const std::optional<QString> accessToken = preferences->getString(preference_keys::accessToken);
  const std::optional<QString> refresh = preferences->getString(preference_keys::refreshToken);
  const std::optional<QString> userId = preferences->getString(preference_keys::userId);
  const auto yesNo = [](bool present) { return present ? QStringLiteral("true") : QStringLiteral("false"); };
  logLine(QStringLiteral(" Checking session..."));
  logLine(QStringLiteral("   Access Token exists: ") + yesNo(accessToken.has_value()));
  logLine(QStringLiteral("   Refresh Token exists: ") + yesNo(refresh.has_value()));
  logLine(QStringLiteral("   User ID: ") + text(userId));
  if (!accessToken || !refresh || !userId) {
    logLine(QStringLiteral(" No valid session found"));
    co_return false;
  }
  logLine(QStringLiteral(" Valid session found for user: ") + *userId);
  co_return true;
}

QCoro::Task<bool> TokenManager::isAccessTokenExpired() {
  if (!preferences) {
    logLine(QStringLiteral(" Error checking token expiry: the preference store is not open"));
    co_return false;
  }
  const std::optional<QString> accessToken = preferences->getString(preference_keys::accessToken);
  if (!accessToken) {
    logLine(QStringLiteral(" No access token found"));
    co_return true;
  }
  const JwtExpiry expiry = JwtExpiry::read(*accessToken);
  switch (expiry.kind) {
    case JwtExpiry::Kind::InvalidFormat: logLine(QStringLiteral(" Invalid JWT format")); co_return true;
    case JwtExpiry::Kind::Undecodable:
      logLine(QStringLiteral("Could not decode token: ") + expiry.error);
      co_return false;
    case JwtExpiry::Kind::NoExpiry: logLine(QStringLiteral("No expiry in token, assuming valid")); co_return false;
    case JwtExpiry::Kind::ExpiresAt: break;
  }
  const QDateTime expiresAt = QDateTime::fromSecsSinceEpoch(expiry.expiresAt);
  const QDateTime now = Clock::current().now();
  if (now > expiresAt) {
    logLine(QStringLiteral(" Token EXPIRED at: ") + localTimeText(expiresAt));
    logLine(QStringLiteral("   Current time: ") + localTimeText(now));
    co_return true;
  }
  const qint64 secondsLeft = now.secsTo(expiresAt);
  logLine(QStringLiteral(" Token VALID for: ") + QString::number(secondsLeft / 60) + QStringLiteral(" minutes ") +
          QString::number(secondsLeft % 60) + QStringLiteral(" seconds"));
  co_return false;
}

QCoro::Task<bool> TokenManager::refreshToken() {
  if (std::shared_ptr<SharedResult<bool>> pending = m_refreshInFlight) co_return co_await *pending;
  auto renewal = std::make_shared<SharedResult<bool>>();
  m_refreshInFlight = renewal;
  // A renewal that breaks off with an error still ends: left pending, it would
  // hold every later 401 waiting for an answer that never comes.
  bool renewed = false;
  m_lastRenewalRefused = false;
  try {
    renewed = co_await sendRenewalRequest();
  } catch (...) {
    logLine(QStringLiteral(" Token refresh error: ") + currentFailureText());
  }
  m_refreshInFlight.reset();
  renewal->set(renewed);
  co_return renewed;
}

QCoro::Task<bool> TokenManager::sendRenewalRequest() {
  if (!preferences) co_return false;
  const QString refresh = preferences->getString(preference_keys::refreshToken).value_or(QString());
  const QString userId = preferences->getString(preference_keys::userId).value_or(QString());
  if (refresh.isEmpty()) {
    logLine(QStringLiteral(" No refresh token found"));
    co_return false;
  }
  if (userId.isEmpty()) {
    logLine(QStringLiteral(" No user ID found"));
    co_return false;
  }
  logLine(QStringLiteral(" ========== TOKEN REFRESH ATTEMPT =========="));
  logLine(QStringLiteral("   User ID: ") + userId);

  QNetworkRequest request(QUrl(config::backendBaseUrl() + QStringLiteral("/api/auth/refresh-token?RefreshToken=") +
                               url_encoding::component(refresh)));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
  request.setRawHeader("Accept", "application/json");
  const OrderedJson body =
      OrderedJson::object().add(QStringLiteral("RefreshToken"), refresh).add(QStringLiteral("userId"), userId);
  const HttpAnswer answer = co_await awaitAnswer(httpClient().post(request, body.toJsonBytes()), renewalTimeLimit);
  if (!answer.answered()) {
    logLine(QStringLiteral(" Token refresh failed: no answer (") + answer.networkError + QLatin1Char(')'));
    co_return false;
  }

  logLine(QStringLiteral(" Status Code: ") + QString::number(*answer.status));
  if (*answer.status == 401 || *answer.status == 403) {
    m_lastRenewalRefused = true;
    co_await clearSession();
    co_return false;
  }
  if (*answer.status != 200) {
    logLine(QStringLiteral(" Token refresh failed: status ") + QString::number(*answer.status));
    co_return false;
  }

  const QJsonDocument document = QJsonDocument::fromJson(answer.body.toUtf8());
  if (!document.isObject()) {
    logLine(QStringLiteral(" Token refresh failed: the answer is not a JSON object"));
    co_return false;
  }
  const QJsonObject reply = document.object();
  const std::optional<QString> accessToken = renewedValue(reply, preference_keys::accessToken);
  if (!accessToken || accessToken->isEmpty()) {
    logLine(QStringLiteral(" No access token in response"));
    logLine(QStringLiteral("   Keys in response: [") + reply.keys().join(QStringLiteral(", ")) + QLatin1Char(']'));
    co_return false;
  }
  preferences->setString(preference_keys::accessToken, *accessToken);
  logLine(QStringLiteral(" Access Token Refreshed"));
  const std::optional<QString> newRefresh = renewedValue(reply, preference_keys::refreshToken);
  if (newRefresh && !newRefresh->isEmpty()) {
    preferences->setString(preference_keys::refreshToken, *newRefresh);
    logLine(QStringLiteral(" Refresh Token Updated"));
  }
  co_return true;
}

QCoro::Task<bool> TokenManager::autoRefreshTokenOnStartup() {
  // The start-up decision always comes to an answer: whatever breaks on the
  // way leads to the sign-in with the session cleared, never to a hung splash.
  bool failed = false;
  try {
    const bool toHome = co_await decideOnStartup();
    co_return toHome;
  } catch (...) {
    logLine(QStringLiteral(" Error in auto refresh: ") + currentFailureText());
    logLine(QStringLiteral("Stack trace: not available"));
    failed = true;
  }
  if (failed) co_await clearSession();
  co_return false;
}

QCoro::Task<bool> TokenManager::decideOnStartup() {
  logLine(QStringLiteral("\n ============ APP STARTUP CHECK ============"));
  const bool stored = co_await hasValidSession();
  if (!stored) {
    logLine(QStringLiteral("   → No session stored, user must login"));
    co_return false;
  }
  logLine(QStringLiteral("   → Session found in storage"));
  const bool expired = co_await isAccessTokenExpired();
  if (!expired) {
    logLine(QStringLiteral("   → Access token still valid, skip refresh"));
    logLine(QStringLiteral("   → RESULT: Go to HOME screen "));
    co_return true;
  }
  logLine(QStringLiteral("   → Access token expired, trying refresh..."));
  const bool renewed = co_await refreshToken();
  if (renewed) {
    logLine(QStringLiteral("   → Token refreshed successfully"));
    logLine(QStringLiteral("   → RESULT: Go to HOME screen "));
    co_return true;
  }
  logLine(QStringLiteral("   → Token refresh failed"));
  // Only the service's refusal ends the session (and has cleared it already):
  // a renewal that could not get through leaves it for a later start to renew.
  if (!m_lastRenewalRefused) logLine(QStringLiteral("   → Keeping the stored session: the renewal was not refused"));
  logLine(QStringLiteral("   → RESULT: Go to LOGIN screen "));
  co_return false;
}

QCoro::Task<> TokenManager::clearSession() {
  if (clearingPause()) {
    QCoro::Task<> pause = clearingPause()();
    co_await std::move(pause);
  }
  if (!preferences) {
    logLine(QStringLiteral("❌ Error clearing session: the preference store is not open"));
    co_return;
  }
  // Every key is tried even when one fails, so a failed write cannot leave
  // the later keys (the device identity among them) behind.
  PreferenceStore* store = preferences;
  bool allRemoved = true;
  for (const QString& key : preference_keys::clearedAtSignOut) {
    if (!store->remove(key)) {
      allRemoved = false;
      logLine(QStringLiteral("❌ Error clearing session: could not remove \"") + key + QStringLiteral("\""));
    }
  }
  // A file that could not take the removals still holds the sealed tokens:
  // the sign-out holds at the next start only once they can no longer open.
  if (!allRemoved) co_await store->holdRemovals();
  if (allRemoved) logLine(QStringLiteral("✅ All session and user data cleared"));
}

void TokenManager::pauseClearingForTesting(std::function<QCoro::Task<>()> pause) { clearingPause() = std::move(pause); }

QCoro::Task<> TokenManager::endSession() {
  co_await clearSession();
  emit sessionEnded();
}

std::optional<QString> TokenManager::getUserId() {
  if (!preferences) return std::nullopt;
  return preferences->getString(preference_keys::userId);
}
