#include "config/app_config.h"

#include "build_settings.h"

namespace config {
namespace {
QString& baseUrlOverride() {
  static QString value;
  return value;
}
}  // namespace

QString backendBaseUrl() {
  const QString& overridden = baseUrlOverride();
  return overridden.isEmpty() ? QStringLiteral(TAVELO_BACKEND_BASE_URL) : overridden;
}

QString backendPlainHttpBase() {
  QString base = backendBaseUrl();
  if (base.startsWith(QLatin1String("https"))) base.replace(0, 5, QStringLiteral("http"));
  return base;
}

void overrideBackendBaseUrl(const QString& baseUrl) { baseUrlOverride() = baseUrl; }

QString deviceClientId() { return QStringLiteral(TAVELO_DEVICE_CLIENT_ID); }
QString wallpaperUrl() { return QStringLiteral(TAVELO_WALLPAPER_URL); }
QString fileIconsUrl() { return QStringLiteral(TAVELO_FILE_ICONS_URL); }
QString applicationVersion() { return QStringLiteral(TAVELO_APP_VERSION); }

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
