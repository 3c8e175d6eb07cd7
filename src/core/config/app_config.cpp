/*
 * Answers where the backend, its files and its pictures are, from values compiled in as macros and
 * two overrides that can be set at run time. The overrides live in function-local statics and are
 * read afresh on each call, so a new one affects later calls but not strings already built.
 * Picture addresses are filtered first, and those that are not absolute pass through the same
 * joining as file addresses.
 */
#include "config/app_config.h"

#include <optional>

#include <QUrl>

#include "build_settings.h"

namespace config {
namespace {
QString& baseUrlOverride() {
  static QString value;
  return value;
}
// An optional, unlike the base URL's plain string: an empty wallpaper address counts as an
// override, while an empty base URL restores the built-in one.
std::optional<QString>& wallpaperOverride() {
  static std::optional<QString> value;
  return value;
}
}  // namespace

QString backendBaseUrl() {
  const QString& overridden = baseUrlOverride();
  return overridden.isEmpty() ? QStringLiteral(TAVELO_BACKEND_BASE_URL) : overridden;
}

QString backendAddress(const QString& address) {
  const bool absolute = address.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                        address.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
  if (!absolute) {
    // The "/" keeps a value such as "@other.host/x" from being read as part of the host name.
    const QString separator = address.startsWith(u'/') ? QString() : QStringLiteral("/");
    return backendBaseUrl() + separator + address;
  }
  const QUrl base(backendBaseUrl());
  QUrl url(address);
  // Nothing changes for an https address, for another host, or when the base itself is plain http,
  // as a local test backend may be.
  if (url.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) != 0 ||
      url.host().compare(base.host(), Qt::CaseInsensitive) != 0 || base.scheme() == QLatin1String("http"))
    return address;
  url.setScheme(base.scheme());
  // An explicit port 80 would survive the scheme change and send https to the plain-http port; -1
  // removes it, so the new scheme's default applies.
  if (url.port() == 80) url.setPort(-1);
  return url.toString(QUrl::FullyEncoded);
}

QString pictureAddress(const QString& value) {
  const QString trimmed = value.trimmed();
  if (trimmed.isEmpty() || trimmed == QLatin1String("null")) return {};
  const bool absolute = trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
                        trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
  return absolute ? trimmed : backendAddress(trimmed);
}

QString pictureAddress(const std::optional<QString>& value) { return value ? pictureAddress(*value) : QString(); }

void overrideBackendBaseUrl(const QString& baseUrl) { baseUrlOverride() = baseUrl; }

QString deviceClientId() { return QStringLiteral(TAVELO_DEVICE_CLIENT_ID); }
QString wallpaperUrl() { return wallpaperOverride().value_or(QStringLiteral(TAVELO_WALLPAPER_URL)); }
void overrideWallpaperUrl(const QString& address) { wallpaperOverride() = address; }
QString fileIconsUrl() { return QStringLiteral(TAVELO_FILE_ICONS_URL); }
QString applicationVersion() { return QStringLiteral(TAVELO_APP_VERSION); }

// The values are matched to the fields of PushOptions by position. All are QString, so a changed
// order compiles without complaint.
PushOptions pushOptions() {
  return {QStringLiteral(TAVELO_PUSH_API_KEY),
          QStringLiteral(TAVELO_PUSH_APP_ID),
          QStringLiteral(TAVELO_PUSH_MESSAGING_SENDER_ID),
          QStringLiteral(TAVELO_PUSH_PROJECT_ID),
          QStringLiteral(TAVELO_PUSH_AUTH_DOMAIN),
          QStringLiteral(TAVELO_PUSH_STORAGE_BUCKET),
          QStringLiteral(TAVELO_PUSH_MEASUREMENT_ID)};
}

}  // namespace config
