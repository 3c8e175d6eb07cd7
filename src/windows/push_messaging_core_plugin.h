// The push-messaging core's native side, linked into the executable: it answers
// the application library's calls that initialise the core and its app.
#ifndef TAVELO_WINDOWS_PUSH_MESSAGING_CORE_PLUGIN_H
#define TAVELO_WINDOWS_PUSH_MESSAGING_CORE_PLUGIN_H

#include "ui_engine.h"

inline constexpr char kPushMessagingCoreChannel[] = "push_messaging_core";

void PushMessagingCorePluginRegisterWithRegistrar(UiEngineRegistrarRef registrar);

#endif  // TAVELO_WINDOWS_PUSH_MESSAGING_CORE_PLUGIN_H
