// The C interface of the UI engine's Windows embedding, as the host executable
// uses it. The embedding is a DLL ("ui_engine.dll") that the executable imports
// at load time; it loads the application library named in the project, runs its
// entry point, and shows the engine's output in a child window of its own.
#ifndef TAVELO_WINDOWS_UI_ENGINE_H
#define TAVELO_WINDOWS_UI_ENGINE_H

#include <windows.h>

#include <stddef.h>
#include <stdint.h>

#ifdef UI_ENGINE_BUILDING_EMBEDDING
#define UI_ENGINE_API __declspec(dllexport)
#else
#define UI_ENGINE_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct UiEngineController* UiEngineControllerRef;
typedef struct UiEngine* UiEngineRef;
typedef struct UiEngineView* UiEngineViewRef;
typedef struct UiEngineRegistrar* UiEngineRegistrarRef;

// The embedding's defaults for the two project settings the host leaves alone.
enum { UI_ENGINE_GPU_PREFERENCE_DEFAULT = 0 };
enum { UI_ENGINE_UI_THREAD_POLICY_DEFAULT = 0 };

// The name of the asset bundle folder that the embedding expects inside the
// project's data folder.
#define UI_ENGINE_ASSET_FOLDER_NAME L"engine_assets"

// What the engine runs. Paths are relative to the executable's folder; the
// entry point's name and arguments are UTF-8. An empty or null entry-point name
// runs the application's default entry point "main".
typedef struct {
  const wchar_t* assets_path;
  const wchar_t* icu_data_path;
  const wchar_t* app_library_path;
  const char* entrypoint;
  int entrypoint_argc;
  const char** entrypoint_argv;
  int gpu_preference;
  int ui_thread_policy;
} UiEngineProject;

// Creates an engine from the project and a view of width x height physical
// pixels over it. Either may be missing when creation fails: ask with
// UiEngineControllerGetEngine and UiEngineControllerGetView.
UI_ENGINE_API UiEngineControllerRef UiEngineControllerCreate(int width, int height, const UiEngineProject* project);
// Stops the engine and releases the plugins attached to it.
UI_ENGINE_API void UiEngineControllerDestroy(UiEngineControllerRef controller);
UI_ENGINE_API UiEngineRef UiEngineControllerGetEngine(UiEngineControllerRef controller);
UI_ENGINE_API UiEngineViewRef UiEngineControllerGetView(UiEngineControllerRef controller);
// Schedules a frame.
UI_ENGINE_API void UiEngineControllerForceRedraw(UiEngineControllerRef controller);
// Offers a top-level window message to the engine; returns nonzero when the
// engine handled it, with the result to return in *result.
UI_ENGINE_API int UiEngineControllerHandleTopLevelWindowMessage(UiEngineControllerRef controller, HWND window,
                                                                UINT message, WPARAM wparam, LPARAM lparam,
                                                                LRESULT* result);

// The child window that shows the engine's output.
UI_ENGINE_API HWND UiEngineViewGetNativeWindow(UiEngineViewRef view);

UI_ENGINE_API void UiEngineReloadSystemFonts(UiEngineRef engine);
// Called once, after the engine has rendered its next frame.
typedef void (*UiEngineFrameCallback)(void* user_data);
UI_ENGINE_API void UiEngineSetNextFrameCallback(UiEngineRef engine, UiEngineFrameCallback callback, void* user_data);
// The registrar through which the plugin of that name attaches to the engine.
UI_ENGINE_API UiEngineRegistrarRef UiEngineGetRegistrarForPlugin(UiEngineRef engine, const char* plugin_name);

// A plugin answers the method calls of one named channel. The handler returns
// nonzero when it knew the method.
typedef int (*UiEngineMethodHandler)(const char* method, void* user_data);
UI_ENGINE_API void UiEngineRegistrarSetMethodHandler(UiEngineRegistrarRef registrar, const char* channel,
                                                     UiEngineMethodHandler handler, void* user_data);

// The DPI of a monitor; 96 means 100 %.
UI_ENGINE_API UINT UiEngineGetDpiForMonitor(HMONITOR monitor);
// Points the embedding's own output at the process's current standard streams
// (after a console was created).
UI_ENGINE_API void UiEngineResyncOutputStreams(void);

#ifdef __cplusplus
}
#endif

#endif  // TAVELO_WINDOWS_UI_ENGINE_H
