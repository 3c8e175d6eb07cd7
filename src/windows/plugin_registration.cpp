/*
 * Fetches a registrar from the engine under each plugin's name and hands it to that plugin's own
 * register function. EngineHostWindow::AfterCreate calls this once it has checked the engine,
 * before attaching the view.
 */
#include "plugin_registration.h"

#include "push_messaging_core_plugin.h"

// Each name goes with the function on its line, so a new plugin needs both.
void RegisterPlugins(UiEngineRef engine) {
  // The order is fixed: plugins that others depend on come first.
  ConnectivityWatcherPluginRegisterWithRegistrar(UiEngineGetRegistrarForPlugin(engine, "ConnectivityWatcherPlugin"));
  EmojiPanelPluginRegisterWithRegistrar(UiEngineGetRegistrarForPlugin(engine, "EmojiPanelPlugin"));
  ImageFileDialogPluginRegisterWithRegistrar(UiEngineGetRegistrarForPlugin(engine, "ImageFileDialogPlugin"));
  PushMessagingCorePluginRegisterWithRegistrar(UiEngineGetRegistrarForPlugin(engine, "PushMessagingCorePlugin"));
  PermissionsPluginRegisterWithRegistrar(UiEngineGetRegistrarForPlugin(engine, "PermissionsPlugin"));
  ShareSheetPluginRegisterWithRegistrar(UiEngineGetRegistrarForPlugin(engine, "ShareSheetPlugin"));
  DeviceIdentifierPluginRegisterWithRegistrar(UiEngineGetRegistrarForPlugin(engine, "DeviceIdentifierPlugin"));
  UrlOpenerPluginRegisterWithRegistrar(UiEngineGetRegistrarForPlugin(engine, "UrlOpenerPlugin"));
}
