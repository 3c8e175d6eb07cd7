// The platform plugins, registered with the engine in a fixed order.
#ifndef TAVELO_WINDOWS_PLUGIN_REGISTRATION_H
#define TAVELO_WINDOWS_PLUGIN_REGISTRATION_H

#include "ui_engine.h"

#ifdef UI_ENGINE_BUILDING_PLUGIN
#define UI_ENGINE_PLUGIN_API __declspec(dllexport)
#else
#define UI_ENGINE_PLUGIN_API __declspec(dllimport)
#endif

// The seven plugin libraries beside the executable, imported at load time.
extern "C" {
UI_ENGINE_PLUGIN_API void ConnectivityWatcherPluginRegisterWithRegistrar(UiEngineRegistrarRef registrar);
UI_ENGINE_PLUGIN_API void EmojiPanelPluginRegisterWithRegistrar(UiEngineRegistrarRef registrar);
UI_ENGINE_PLUGIN_API void ImageFileDialogPluginRegisterWithRegistrar(UiEngineRegistrarRef registrar);
UI_ENGINE_PLUGIN_API void PermissionsPluginRegisterWithRegistrar(UiEngineRegistrarRef registrar);
UI_ENGINE_PLUGIN_API void ShareSheetPluginRegisterWithRegistrar(UiEngineRegistrarRef registrar);
UI_ENGINE_PLUGIN_API void DeviceIdentifierPluginRegisterWithRegistrar(UiEngineRegistrarRef registrar);
UI_ENGINE_PLUGIN_API void UrlOpenerPluginRegisterWithRegistrar(UiEngineRegistrarRef registrar);
}

// Asks the engine for each plugin's registrar by the plugin's name and hands it
// to the plugin's registration function.
void RegisterPlugins(UiEngineRef engine);

#endif  // TAVELO_WINDOWS_PLUGIN_REGISTRATION_H
