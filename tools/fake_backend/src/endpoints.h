#pragma once

#include "router.h"

// The service's endpoints, by area; each adds its routes to the router.
namespace fake {

void addAuthEndpoints(Router& router);     // registration check, codes, login, sign-up, renewal
void addUserEndpoints(Router& router);     // profiles, search, profile picture
void addDeviceEndpoints(Router& router);   // signed-in devices, device login and logout record
void addAccountEndpoints(Router& router);  // applications and saved accounts
void addChatEndpoints(Router& router);     // chat lists and message pages
void addMessageEndpoints(Router& router);  // sending, editing and deleting messages
void addGroupEndpoints(Router& router);    // groups, members, administrators
void addFileEndpoints(Router& router);     // files, served without a token

inline void addAllEndpoints(Router& router) {
  addAuthEndpoints(router);
  addUserEndpoints(router);
  addDeviceEndpoints(router);
  addAccountEndpoints(router);
  addChatEndpoints(router);
  addMessageEndpoints(router);
  addGroupEndpoints(router);
  addFileEndpoints(router);
}

}  // namespace fake
