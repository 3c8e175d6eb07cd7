/*
 * Works out what the signed-in devices screen shows, from session records and from a profile
 * answer. The functions keep no state between calls, and the present moment is passed in, so a
 * relative time depends on its arguments; only the calendar date also depends on the system's time
 * zone. A profile member of the wrong kind raises instead of being read as absent.
 */
#include "lists/device_list_rules.h"

#include <algorithm>

#include <QJsonObject>

#include "api/answer_reading.h"
#include "support/failure.h"

namespace device_list_rules {

QList<DeviceModel> deduplicateDevicesByIp(const QList<DeviceModel>& devices) {
  QList<DeviceModel> kept;
  // Holds positions in `kept` rather than pointers, because append() may move the elements.
  QHash<QString, qsizetype> placeOf;
  for (const DeviceModel& entry : devices) {
    const auto found = placeOf.constFind(entry.deviceId);
    if (found == placeOf.constEnd()) {
      placeOf.insert(entry.deviceId, kept.size());
      kept.append(entry);
      continue;
    }
    DeviceModel& held = kept[*found];
    // For one id, an idle session at 10:00 gives way to a current one at 09:00, and an idle one at
    // 11:00 then leaves that in place. A second current session replaces the first whatever their
    // times.
    const bool replaces =
        entry.isCurrentDevice || (!held.isCurrentDevice && entry.lastActivityTime > held.lastActivityTime);
    if (replaces) held = entry;
  }
  return kept;
}

QString formatDateTime(const QDateTime& time, const QDateTime& now) {
  // Whole units are cut off, not rounded: 119 seconds read "1 min ago", 23 h 59 min read "23 hours
  // ago", and 24 hours give the date. A future time counts negative and so falls under the first
  // limit.
  const qint64 seconds = time.secsTo(now);
  const qint64 minutes = seconds / 60;
  if (minutes < 1) return QStringLiteral("Just now");
  if (minutes <= 59)
    return QString::number(minutes) + (minutes == 1 ? QStringLiteral(" min ago") : QStringLiteral(" mins ago"));
  const qint64 hours = minutes / 60;
  if (hours <= 23)
    return QString::number(hours) + (hours == 1 ? QStringLiteral(" hour ago") : QStringLiteral(" hours ago"));
  const QDate day = time.toLocalTime().date();
  return QStringLiteral("%1/%2/%3").arg(day.day()).arg(day.month()).arg(day.year());
}

QString getDeviceIcon(const QString& deviceType, const QString& deviceName) {
  const QString type = deviceType.toLower();
  const QString name = deviceName.toLower();
  const auto either = [&](const char* word) {
    const QLatin1String text(word);
    return type.contains(text) || name.contains(text);
  };
  // The order of the tests settles mixed cases: type "Windows" with name "Android emulator" gives
  // "android".
  if (either("android")) return QStringLiteral("android");
  if (either("ios") || either("iphone")) return QStringLiteral("phone_iphone");
  if (either("windows")) return QStringLiteral("desktop_windows");
  if (either("mac")) return QStringLiteral("laptop_mac");
  return QStringLiteral("devices");
}

std::optional<DeviceModel> currentEntry(const QList<DeviceModel>& devices) {
  const auto found =
      std::find_if(devices.begin(), devices.end(), [](const DeviceModel& entry) { return entry.isCurrentDevice; });
  if (found == devices.end()) return std::nullopt;
  return *found;
}

namespace {
// A text member, none when absent or null; raises for another kind.
std::optional<QString> textOf(const QJsonObject& data, const char* key) {
  const QJsonValue value = data.value(QLatin1String(key));
  if (value.isUndefined() || value.isNull()) return std::nullopt;
  if (!value.isString()) throw JsonTypeError(QStringLiteral("\"%1\" is not a text").arg(QLatin1String(key)));
  return value.toString();
}
}  // namespace

std::optional<HeaderProfile> headerProfileOf(const QJsonValue& answer) {
  if (!answer_reading::succeeded(answer)) return std::nullopt;
  const QJsonValue dataValue = answer.toObject().value(QLatin1String("data"));
  // An absent or null "data" passes and becomes an empty object below, which yields the name
  // "User", an empty number and no thumbnail.
  if (!dataValue.isNull() && !dataValue.isUndefined() && !dataValue.isObject())
    throw JsonTypeError(QStringLiteral("\"data\" is not an object"));
  const QJsonObject data = dataValue.toObject();
  const QString first = textOf(data, "firstName").value_or(QString());
  const QString last = textOf(data, "lastName").value_or(QString());
  HeaderProfile profile;
  // "name" is read only when both name parts are absent or empty. "User" stands in only for an
  // absent or null "name"; an empty one stays empty.
  if (!first.isEmpty() && !last.isEmpty())
    profile.userName = first + QLatin1Char(' ') + last;
  else if (!first.isEmpty() || !last.isEmpty())
    profile.userName = first.isEmpty() ? last : first;
  else
    profile.userName = textOf(data, "name").value_or(QStringLiteral("User"));
  // The first member present wins, even when it is empty. All three are read before the choice is
  // made, so a "phone" of the wrong kind raises even beside a good "mobileNo".
  profile.mobileNumber =
      textOf(data, "mobileNo").value_or(textOf(data, "mobile").value_or(textOf(data, "phone").value_or(QString())));
  profile.thumbnailUrl = textOf(data, "profileThumbnailUrlServer");
  return profile;
}

}  // namespace device_list_rules
