// One of the seven plugin libraries, for the tests: it attaches to its channel
// through the registrar it is given. Built once per plugin, with the plugin's
// name and registration function.
#define UI_ENGINE_BUILDING_PLUGIN
#include "plugin_registration.h"

extern "C" __declspec(dllexport) void TAVELO_PLUGIN_REGISTER(UiEngineRegistrarRef registrar) {
  UiEngineRegistrarSetMethodHandler(registrar, TAVELO_PLUGIN_CHANNEL, nullptr, nullptr);
}
