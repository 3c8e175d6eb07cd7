#include "session/sign_out.h"

#include "api/auth_api.h"
#include "api/token_manager.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "session/device_record.h"
#include "session/push_token_bookkeeping.h"
#include "support/failure.h"
#include "support/log.h"

namespace {

constexpr int kLogoutRequest = 2;

QCoro::Task<> guarded(QString step, SignOut::ServiceCall action) {
  try {
    co_await action();
  } catch (...) {
    logLine(QStringLiteral("❌ Sign-out step failed (") + step + QStringLiteral("): ") + currentFailureText());
  }
}

QString storedOrUnknown(const QString& key) {
  const std::optional<QString> value = preferences ? preferences->getString(key) : std::nullopt;
  return value.value_or(QStringLiteral("Unknown"));
}

}  // namespace

SignOut::Device SignOut::Device::stored(QSizeF windowSize) {
  return {storedOrUnknown(preference_keys::deviceId), storedOrUnknown(preference_keys::deviceType), windowSize};
}

QCoro::Task<> SignOut::run(Device device, ServiceCall serviceCall) {
  if (serviceCall) co_await guarded(QStringLiteral("service call"), std::move(serviceCall));
  co_await guarded(QStringLiteral("device logout record"), [device] {
    return AuthApi::deviceLoginLogout(device.deviceId, device_record::typeWithClientId(device.deviceType),
                                      kLogoutRequest, device.windowSize.height(), device.windowSize.width());
  });
  co_await guarded(QStringLiteral("push token"), [] { return PushTokenBookkeeping::removeStoredToken(); });
  co_await guarded(QStringLiteral("session"), [] { return TokenManager::instance().endSession(); });
}
