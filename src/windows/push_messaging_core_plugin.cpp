#include "push_messaging_core_plugin.h"

#include <cstring>

namespace {

// There is no push service on this platform: initialising succeeds so that the
// application's start-up goes on, and token requests are not answered here.
int HandleMethod(const char* method, void*) {
  if (!method) return 0;
  return std::strcmp(method, "initializeCore") == 0 || std::strcmp(method, "initializeApp") == 0;
}

}  // namespace

void PushMessagingCorePluginRegisterWithRegistrar(UiEngineRegistrarRef registrar) {
  UiEngineRegistrarSetMethodHandler(registrar, kPushMessagingCoreChannel, &HandleMethod, nullptr);
}
