#pragma once

#include "platform/permissions.h"

// Grants everything, as the desktop does, and records what was asked.
class FakePermissions : public platform::GrantedPermissions {
 public:
  QList<QList<platform::Permission>> requests;

  QCoro::Task<platform::PermissionStatuses> request(QList<platform::Permission> permissions) override {
    requests.append(permissions);
    return GrantedPermissions::request(permissions);
  }
};
