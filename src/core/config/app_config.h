#pragma once

#include <QString>

// The deployment settings fixed at build time (see cmake/BuildSettings.cmake).
namespace config {

// "https://" and the service's host, without a trailing "/".
QString backendBaseUrl();
// The backend host over plain HTTP, for file addresses of messages.
QString backendPlainHttpBase();
// Points the client at another backend; only tests and benchmarks use this,
// since their fake backend listens on a port chosen at run time.
void overrideBackendBaseUrl(const QString& baseUrl);

QString deviceClientId();
QString wallpaperUrl();
QString fileIconsUrl();
QString applicationVersion();

// The options handed to the push-messaging core.
struct PushOptions {
  QString apiKey;
  QString appId;
  QString messagingSenderId;
  QString projectId;
  QString authDomain;
  QString storageBucket;
  QString measurementId;
};
PushOptions pushOptions();

}  // namespace config
