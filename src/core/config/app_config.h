#pragma once

#include <QString>

// The deployment settings fixed at build time (see cmake/BuildSettings.cmake).
namespace config {

// "https://" and the service's host, without a trailing "/".
QString backendBaseUrl();
// Where a file or picture address the service gives leads: a path is on the
// backend's host, reached through its configured scheme; an absolute address
// on the backend's own host over plain HTTP takes that scheme too (a file is
// never fetched in the clear from the host that holds the session); an
// address of any other host stays as given.
QString backendAddress(const QString& address);
// Points the client at another backend; only tests and benchmarks use this,
// since their fake backend listens on a port chosen at run time.
void overrideBackendBaseUrl(const QString& baseUrl);

QString deviceClientId();
QString wallpaperUrl();
// Another wallpaper address; only tests use this, to serve one from their fake backend.
void overrideWallpaperUrl(const QString& address);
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
