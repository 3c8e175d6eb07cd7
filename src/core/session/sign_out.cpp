/*
 * Runs the sign-out as a fixed chain: the caller's service call, the logout record, removal of the
 * push token, end of the session. Each awaited step has its own catch, so a failure is logged and
 * control moves on to the next. Only the record can be started without waiting for it.
 */
#include "session/sign_out.h"

#include "api/auth_api.h"
#include "api/token_manager.h"
#include "platform/preference_keys.h"
#include "platform/preferences.h"
#include "session/device_record.h"
#include "session/push_token_bookkeeping.h"
#include "support/async.h"
#include "support/failure.h"
#include "support/log.h"

namespace {

constexpr int kLogoutRequest = 2;

// Both parameters are taken by value, so the coroutine frame keeps the callable alive until its
// task ends. The call itself is inside the try, which also catches an action that throws before
// returning a task.
QCoro::Task<> guarded(QString step, SignOut::ServiceCall action) {
  try {
    co_await action();
  } catch (...) {
    logLine(QStringLiteral("❌ Sign-out step failed (") + step + QStringLiteral("): ") + currentFailureText());
  }
}

QString storedOrUnknown(const QString& key) {
  // A store that is not open reads like a missing value, so both give "Unknown".
  const std::optional<QString> value = preferences ? preferences->getString(key) : std::nullopt;
  return value.value_or(QStringLiteral("Unknown"));
}

}  // namespace

SignOut::Device SignOut::Device::stored(QSizeF windowSize) {
  return {storedOrUnknown(preference_keys::deviceId), storedOrUnknown(preference_keys::deviceType), windowSize};
}

QCoro::Task<> SignOut::run(std::optional<Device> device, ServiceCall serviceCall, Record record) {
  // An empty function means the screen has no call of its own; invoking it would throw
  // std::bad_function_call.
  if (serviceCall) co_await guarded(QStringLiteral("service call"), std::move(serviceCall));
  if (device) {
    // Named copies: the record's arguments must not share a frame with the caller's device.
    const QString clientId = device->deviceId;
    const QString deviceType = device_record::typeWithClientId(device->deviceType);
    const double height = device->windowSize.height();
    const double width = device->windowSize.width();
    if (record == Record::Started) {
      // The record never raises; a failure it meets is logged there.
      startDetached(AuthApi::deviceLoginLogout(clientId, deviceType, kLogoutRequest, height, width),
                    QStringLiteral("device logout record"));
    } else {
      try {
        co_await AuthApi::deviceLoginLogout(clientId, deviceType, kLogoutRequest, height, width);
      } catch (...) {
        logLine(QStringLiteral("❌ Sign-out step failed (device logout record): ") + currentFailureText());
      }
    }
  }
  // These two steps run with or without a device. After Record::Started the logout record may
  // still be under way here.
  co_await guarded(QStringLiteral("push token"), [] { return PushTokenBookkeeping::removeStoredToken(); });
  co_await guarded(QStringLiteral("session"), [] { return TokenManager::instance().endSession(); });
}
