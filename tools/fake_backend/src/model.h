#pragma once

#include <vector>

#include <QByteArray>
#include <QHash>  // std::hash<QString>
#include <QString>

// The records the fake backend keeps in memory. Times are milliseconds since the
// epoch in UTC, 0 meaning none; ids of users, groups and sessions are texts,
// message ids integers, as the service's answers carry them.
namespace fake {

struct User {
  QString id;
  QString firstName;
  QString lastName;
  QString mobileNo;  // ten digits, without the calling code
  QString countryCode;
  QString email;
  QString birthDate;  // "yyyy-MM-dd" or empty
  QString about;
  QString companyName;
  QString designation;
  QString profileImage;      // server path ("/files/...") or empty
  QString profileThumbnail;  // server path or empty
  QByteArray passwordHash;   // salted SHA-256 of the sign-up password
  QByteArray passwordSalt;
  bool phoneVerified = false;
  bool emailVerified = false;

  QString fullName() const;
};

struct DeviceInfo {
  QString deviceId;
  QString deviceName;
  QString deviceType;
  QString deviceModel;
  QString ipAddress;
  QString fcmToken;
};

struct Session {
  QString id;
  QString userId;
  DeviceInfo device;
  qint64 loginMs = 0;
  qint64 lastActivityMs = 0;
  bool active = true;
};

struct GroupMember {
  QString userId;
  bool admin = false;
  qint64 joinedMs = 0;
};

struct Group {
  QString id;
  QString name;
  QString createdBy;
  qint64 createdMs = 0;
  qint64 modifiedMs = 0;
  QString image;      // server path or empty
  QString thumbnail;  // server path or empty
  std::vector<GroupMember> members;

  const GroupMember* member(const QString& userId) const;
  GroupMember* member(const QString& userId);
  bool isAdmin(const QString& userId) const;
};

struct Message {
  qint64 id = 0;
  QString senderId;
  QString receiverId;  // one-to-one chats
  QString groupId;     // group chats
  QString text;
  QString type = QStringLiteral("TEXT");
  qint64 sentMs = 0;
  qint64 deliveredMs = 0;
  qint64 readMs = 0;
  bool deleted = false;
  qint64 deletedMs = 0;
  bool modified = false;
  qint64 modifiedMs = 0;
  QString fileName;
  QString filePath;  // server path
  qint64 fileSize = -1;
  QString fileMimeType;
  qint64 replyTo = 0;

  bool hasFile() const { return !filePath.isEmpty(); }
};

struct Application {
  qint64 id = 0;
  QString name;
  QString loginUrl;
  QString type;
  QString logo;  // server path or full address
};

struct SavedAccount {
  qint64 id = 0;
  QString userId;
  qint64 appId = 0;
  QString nickname;
  QString username;
  QString password;
};

struct StoredFile {
  QString name;
  QString mimeType;
  QByteArray bytes;
};

// One device login or logout record as the client reported it.
struct DeviceRecord {
  int requestType = 0;
  QString deviceClientId;
  QString deviceType;
  int width = 0;
  int height = 0;
  qint64 atMs = 0;
};

}  // namespace fake
