/*
 * Fetches the push token, files it in the preference store and removes it again. obtainToken asks
 * the messaging platform and turns to the stored token when that request throws. recordToken
 * writes the token under several keys and then rebuilds a JSON list with one fresh record for this
 * device. The functions share the current-token key, and each turns its failures into log lines
 * instead of passing them on.
 */
#include "session/push_token_bookkeeping.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/preference_keys.h"
#include "platform/preference_store.h"
#include "platform/preferences.h"
#include "platform/push_messaging_core.h"
#include "session/session_preferences.h"
#include "support/clock.h"
#include "support/failure.h"
#include "support/log.h"
#include "support/ordered_json.h"
#include "support/service_registry.h"

namespace {

// recordToken writes this key, storedToken reads it and removeStoredToken removes it, so the three
// must stay on the same one.
const QString& kCurrentTokenKey = preference_keys::fcmToken;
const QString& kDeviceListKey = preference_keys::allDeviceFcmTokens;
const QStringList kRecordMembers{QStringLiteral("userId"), QStringLiteral("deviceId"), QStringLiteral("deviceName"),
                                 QStringLiteral("fcmToken"), QStringLiteral("timestamp")};

// A stored record with its known members in their order, then any others.
OrderedJson inRecordOrder(const QJsonObject& record) {
  OrderedJson ordered = OrderedJson::object();
  for (const QString& key : kRecordMembers)
    if (record.contains(key)) ordered.add(key, OrderedJson::fromJsonValue(record.value(key)));
  // Members not named in kRecordMembers are carried over, so rewriting the list does not drop
  // them.
  for (auto it = record.begin(); it != record.end(); ++it)
    if (!kRecordMembers.contains(it.key())) ordered.add(it.key(), OrderedJson::fromJsonValue(it.value()));
  return ordered;
}

// Catches everything itself, because obtainToken calls it outside its own try block and must not
// throw.
std::optional<QString> storedToken() {
  try {
    return openPreferences().getString(kCurrentTokenKey);
  } catch (...) {
    logLine(QStringLiteral("❌ Error reading saved FCM token: ") + currentFailureText());
    return std::nullopt;
  }
}

void logDeviceList(const OrderedJson& list) {
  logLine(QStringLiteral("✅ Total devices with FCM tokens: ") + QString::number(list.items().size()));
  for (const OrderedJson& record : list.items()) {
    const auto member = [&record](QStringView key) {
      const OrderedJson* value = record.find(key);
      // A record may lack a member, since the list comes from storage; its place in the line is
      // then blank.
      return value ? value->toText() : QString();
    };
    logLine(QStringLiteral("   📱 Device: ") + member(u"deviceId") + QStringLiteral(" (") + member(u"deviceName") +
            QStringLiteral("), user: ") + member(u"userId"));
  }
}

// The stored device list (absent: "[]"); anything but a JSON array of objects counts as empty.
QJsonArray readDeviceList(const std::optional<QString>& stored) {
  // Text that does not parse gives a null document, which is no array and so also ends as an empty
  // list.
  const QJsonDocument document = QJsonDocument::fromJson(stored.value_or(QStringLiteral("[]")).toUtf8());
  if (!document.isArray()) return {};
  const QJsonArray list = document.array();
  // One element of another kind discards the whole list: [{"deviceId": "A"}, 5] reads as empty,
  // not as one record. withDeviceRecord can therefore take each element as an object.
  for (const QJsonValue& record : list)
    if (!record.isObject()) return {};
  return list;
}

// `list` without the records of `deviceId`, then `record` last.
OrderedJson withDeviceRecord(const QJsonArray& list, const QString& deviceId, OrderedJson record) {
  OrderedJson kept = OrderedJson::list();
  for (const QJsonValue& stored : list) {
    const QJsonObject object = stored.toObject();
    // Each record with this id is dropped, duplicates included: for device A, a list A, B, A
    // becomes B and then the new A. A record without "deviceId" yields an undefined value, which
    // differs from any text, so it is kept.
    if (object.value(QStringLiteral("deviceId")) != QJsonValue(deviceId)) kept.append(inRecordOrder(object));
  }
  kept.append(std::move(record));
  return kept;
}

}  // namespace

QCoro::Task<std::optional<QString>> PushTokenBookkeeping::obtainToken() {
  auto* core = ServiceRegistry::instance().find<platform::PushMessagingCore>();
  // Without a configured messaging platform the result is none at once; the stored token is not
  // consulted.
  if (!core || !core->defaultAppOptions()) {
    logLine(QStringLiteral("⚠️ Firebase not initialized, skipping FCM token..."));
    co_return std::nullopt;
  }
  try {
    const QString token = co_await core->requestToken();
    // A null token is an answer, not a failure, so it returns none without the fallback. Only a
    // request that throws goes on to the stored token below.
    if (token.isNull()) co_return std::nullopt;
    co_return token;
  } catch (...) {
    logLine(QStringLiteral("⚠️ Error getting FCM token: ") + currentFailureText());
  }
  const std::optional<QString> saved = storedToken();
  if (saved) logLine(QStringLiteral("📱 Using saved FCM token"));
  co_return saved;
}

void PushTokenBookkeeping::recordToken(const QString& deviceId, const QString& token, const QString& userId,
                                       const QString& deviceName) {
  try {
    using session_preferences::writeText;
    // The token goes under four keys before the list is touched, so trouble with the list leaves
    // these writes in place.
    writeText(preference_keys::fcmTokenOfDevice(deviceId), token);
    writeText(preference_keys::fcmTokenOfUserOnDevice(userId, deviceId), token);
    writeText(kCurrentTokenKey, token);
    writeText(preference_keys::myFcmToken, token);
    OrderedJson record = OrderedJson::object();
    // Adds the members in the order of kRecordMembers, which inRecordOrder gives to records read
    // back. The timestamp is local time with milliseconds and carries no zone offset.
    record.add(QStringLiteral("userId"), userId)
        .add(QStringLiteral("deviceId"), deviceId)
        .add(QStringLiteral("deviceName"), deviceName)
        .add(QStringLiteral("fcmToken"), token)
        .add(QStringLiteral("timestamp"),
             Clock::current().now().toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    // The list is read, changed and written back whole, so records of other devices last only
    // because they are read here first.
    const OrderedJson list =
        withDeviceRecord(readDeviceList(openPreferences().getString(kDeviceListKey)), deviceId, std::move(record));
    writeText(kDeviceListKey, QString::fromUtf8(list.toJsonBytes()));
    logDeviceList(list);
  } catch (...) {
    logLine(QStringLiteral("❌ Error saving FCM token for device: ") + currentFailureText());
  }
}

QCoro::Task<> PushTokenBookkeeping::removeStoredToken() {
  try {
    if (!preferences) throw MessageException(QStringLiteral("the preference store is not open"));
    // A refused removal is raised as an exception so that it reaches the handler below and skips
    // the success line.
    if (!preferences->remove(kCurrentTokenKey))
      throw MessageException(QStringLiteral("the preference file did not take the removal"));
    logLine(QStringLiteral("🗑️ FCM token deleted"));
  } catch (...) {
    logLine(QStringLiteral("Error deleting FCM token: ") + currentFailureText());
  }
  // Nothing is awaited here; this co_return is what makes the function a coroutine and gives the
  // caller a task to await.
  co_return;
}
