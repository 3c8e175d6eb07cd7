/*
 * Answers a permission request without waiting; a permission listed twice gives one entry, an
 * empty list an empty map.
 */
#include "platform/permissions.h"

namespace platform {

QCoro::Task<PermissionStatuses> GrantedPermissions::request(QList<Permission> permissions) {
  PermissionStatuses statuses;
  for (Permission permission : permissions) statuses.insert(permission, PermissionStatus::Granted);
  co_return statuses;
}

}  // namespace platform
