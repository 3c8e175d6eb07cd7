#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <vector>

#include <QDateTime>

#include "code_book.h"
#include "credential_vault.h"
#include "file_store.h"
#include "group_book.h"
#include "message_store.h"
#include "session_book.h"
#include "user_directory.h"

namespace fake {

// Everything the fake backend knows. Tests seed and inspect it directly; the
// endpoints read and change it.
struct BackendState {
  UserDirectory users;
  SessionBook sessions;
  CodeBook codes;
  GroupBook groups;
  MessageStore messages;
  FileStore files;
  CredentialVault credentials;
  std::vector<DeviceRecord> deviceRecords;

  std::chrono::seconds accessTokenLifetime{std::chrono::hours(1)};
  // The service's time; tests may drive it (token expiry, code lifetime).
  std::function<QDateTime()> timeSource = [] { return QDateTime::currentDateTimeUtc(); };
  // A picture upload replaces the file at the picture's present address
  // instead of storing it under a new one, as a service that names pictures
  // after their owner does (clients must fetch the address again).
  bool keepPictureAddresses = false;
  // "http://host:port", put in front of server paths where answers carry full addresses.
  QString fileBaseUrl;

  qint64 nowMs() const { return timeSource().toMSecsSinceEpoch(); }
  // The expiry, in seconds since the epoch, of an access token issued now.
  qint64 accessTokenExpiry() const;
  // The full address of a server path; "" and full addresses stay as they are.
  QString absoluteUrl(const QString& serverPath) const;

  // Opens a session as a code login would, its access token expiring after the
  // set lifetime, or at `accessExpiry` when given.
  IssuedTokens signIn(const QString& userId, const DeviceInfo& device = {},
                      std::optional<QDateTime> accessExpiry = std::nullopt);
};

}  // namespace fake
