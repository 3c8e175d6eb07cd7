#pragma once

#include <qcoro/qcorotask.h>
#include <QList>
#include <QMap>

namespace platform {

enum class Permission { Camera, Storage, Photos, Notification, Location };
enum class PermissionStatus { Granted, Denied };
using PermissionStatuses = QMap<Permission, PermissionStatus>;

// Asks the operating system for permissions.
class Permissions {
 public:
  virtual ~Permissions() = default;
  virtual QCoro::Task<PermissionStatuses> request(QList<Permission> permissions) = 0;
};

// The desktop asks nothing of the user: every permission is granted.
class GrantedPermissions : public Permissions {
 public:
  QCoro::Task<PermissionStatuses> request(QList<Permission> permissions) override;
};

}  // namespace platform
