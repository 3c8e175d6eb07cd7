#pragma once

#include <optional>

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
// The address of a picture the service names (a profile, group or chat
// picture), or "" when there is none: an empty value, the text "null" (which
// the service sends for a missing picture) and blanks alone name no picture;
// an absolute http(s) address is used as given; anything else is a path on
// the backend's own host, joined so that the host can never change.
QString pictureAddress(const QString& value);
QString pictureAddress(const std::optional<QString>& value);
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
