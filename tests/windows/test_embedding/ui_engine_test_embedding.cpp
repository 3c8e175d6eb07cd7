// A stand-in for the UI engine's embedding with the same C interface. It
// loads the application library named in the project and runs its entry point,
// shows a real child window, renders a "frame" on request and reports it, and
// writes every call, in order, to the file named by TAVELO_ENGINE_LOG.
//
// TAVELO_ENGINE_FAIL=engine or =view makes that part of the creation fail.
// TAVELO_ENGINE_SCRIPT is a list of steps run after the first frame, each
// recording what it sees: geometry, resize, activate, dpichanged, fontchange,
// claimsize (the hook claims WM_SIZE from then on), close.
#define UI_ENGINE_BUILDING_EMBEDDING
#include "ui_engine.h"

#include <windows.h>

#include <shellscalingapi.h>

#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// Created by UiEngineGetRegistrarForPlugin with only its name; UiEngineRegistrarSetMethodHandler
// fills in the rest. While the handler is null, the first frame skips this registrar.
struct UiEngineRegistrar {
  std::string name;
  std::string channel;
  UiEngineMethodHandler handler = nullptr;
  void* userData = nullptr;
};

// Owns its registrars and one reference to the application library; UiEngineControllerDestroy
// gives up both.
struct UiEngine {
  UiEngineFrameCallback nextFrame = nullptr;
  void* nextFrameData = nullptr;
  std::vector<UiEngineRegistrar*> registrars;
  HMODULE appLibrary = nullptr;
};

struct UiEngineView {
  HWND window = nullptr;
};

// Null members tell how far creation got: neither engine nor view after an engine failure, an
// engine without a view after a view failure.
struct UiEngineController {
  UiEngine* engine = nullptr;
  UiEngineView* view = nullptr;
  int frames = 0;
  // Set by the claimsize step and not cleared again.
  bool claimSize = false;
};

namespace {

// Both are posted to the view window and handled in ViewProc.
constexpr UINT kRenderFrame = WM_APP + 1;
constexpr UINT kRunScript = WM_APP + 2;
constexpr wchar_t kViewClass[] = L"UiEngineTestView";

// Unset, empty and too long all come back as an empty string. For a value that does not fit, the
// call returns the size it needs, so the longest accepted value is 4095 bytes.
std::string Env(const char* name) {
  char buffer[4096];
  DWORD length = GetEnvironmentVariableA(name, buffer, sizeof(buffer));
  return length > 0 && length < sizeof(buffer) ? std::string(buffer, length) : std::string();
}

// Opens, appends and closes for each line, because the application library appends to the same
// file through its own handle: this way its lines land between ours in call order. Text past 2047
// bytes is cut off.
void Log(const char* format, ...) {
  std::string path = Env("TAVELO_ENGINE_LOG");
  if (path.empty()) return;
  char line[2048];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof(line), format, args);
  va_end(args);
  if (FILE* file = std::fopen(path.c_str(), "ab")) {
    std::fprintf(file, "%s\n", line);
    std::fclose(file);
  }
}

// The length -1 makes the size include the terminator: L"abc" gives 4, so the string is made 3
// long and the second call puts the terminator where the string keeps its own.
std::string Utf8(const wchar_t* text) {
  if (!text) return "(null)";
  int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size - 1 : 0, '\0');
  if (size > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  return out;
}

// Uses the same encoding as the application library, "-" for an empty argument included, so both
// sides' argument lines can be compared. "a b" becomes 612062.
std::string Hex(const char* text) {
  std::string out;
  char byte[3];
  for (const char* p = text; *p; ++p) {
    // Without the cast a byte such as 0xC3 could be sign-extended to ffffffc3, and the three-byte
    // buffer would keep only "ff".
    std::snprintf(byte, sizeof(byte), "%02x", static_cast<unsigned char>(*p));
    out += byte;
  }
  return out.empty() ? "-" : out;
}

// The console device opens only when the process has a console.
bool HasConsole() {
  HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return false;
  CloseHandle(console);
  return true;
}

// How ViewProc finds its controller, as the window itself stores no pointer. The latest controller
// created takes the place of an earlier one.
UiEngineController* liveController = nullptr;

// Gives null when there is no view. Otherwise it walks up the parent chain, so the answer follows
// the view when the host gives it a new parent.
HWND TopLevel(UiEngineController* controller) {
  return controller && controller->view ? GetAncestor(controller->view->window, GA_ROOT) : nullptr;
}

void LogGeometry(UiEngineController* controller, const char* step) {
  HWND top = TopLevel(controller);
  HWND view = controller->view->window;
  RECT window{}, client{}, content{};
  GetWindowRect(top, &window);
  GetClientRect(top, &client);
  GetWindowRect(view, &content);
  // Converts the view's two corners from screen to top-level client coordinates, so a view that
  // fills the client area logs as 0 0 followed by the client size.
  MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&content), 2);
  Log("%s window %ld %ld %ld %ld client %ld %ld content %ld %ld %ld %ld focus %d parent %d", step, window.left,
      window.top, window.right - window.left, window.bottom - window.top, client.right - client.left,
      client.bottom - client.top, content.left, content.top, content.right - content.left, content.bottom - content.top,
      GetFocus() == view ? 1 : 0, GetParent(view) == top ? 1 : 0);
}

// Steps are separated by white space and run in order within one message; an unknown word is
// skipped.
void RunScript(UiEngineController* controller) {
  HWND top = TopLevel(controller);
  std::istringstream steps(Env("TAVELO_ENGINE_SCRIPT"));
  std::string step;
  while (steps >> step) {
    if (step == "geometry") {
      LogGeometry(controller, "geometry");
    } else if (step == "resize") {
      // SWP_NOMOVE makes the zeros count for nothing; 900 by 600 is the outer size. The host has
      // handled the resulting WM_SIZE by the time the geometry is logged.
      SetWindowPos(top, nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      LogGeometry(controller, "resize");
    } else if (step == "activate") {
      // Focus is dropped before each message, so "focus 1" in the log can only come from how the
      // host handled it.
      SetFocus(nullptr);
      SendMessageW(top, WM_ACTIVATE, WA_INACTIVE, 0);
      LogGeometry(controller, "deactivate");
      SetFocus(nullptr);
      SendMessageW(top, WM_ACTIVATE, WA_ACTIVE, 0);
      LogGeometry(controller, "activate");
    } else if (step == "dpichanged") {
      // Edges, not sizes: 1000 by 700 at (100, 120). The pointer to this local is valid because
      // SendMessageW returns only after the host has handled the message.
      RECT suggested{100, 120, 1100, 820};
      SendMessageW(top, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
      LogGeometry(controller, "dpichanged");
    } else if (step == "fontchange") {
      SendMessageW(top, WM_FONTCHANGE, 0, 0);
    } else if (step == "claimsize") {
      // Must be set before the resize, so that the WM_SIZE this resize causes is already claimed.
      controller->claimSize = true;
      SetWindowPos(top, nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      LogGeometry(controller, "claimsize");
    } else if (step == "close") {
      Log("script close");
      // Posted rather than sent: closing may destroy the controller, which this loop is still
      // using. Later steps therefore still run before the window closes.
      PostMessageW(top, WM_CLOSE, 0, 0);
    }
  }
}

// Runs only for a posted kRenderFrame, so nothing is rendered until the host asks for a redraw.
// Visibility is logged before and after the callback to show whether the callback revealed the
// window.
void RenderFrame(UiEngineController* controller) {
  int frame = ++controller->frames;
  HWND top = TopLevel(controller);
  Log("frame %d visible %d", frame, IsWindowVisible(top) ? 1 : 0);
  UiEngine* engine = controller->engine;
  if (engine->nextFrame) {
    UiEngineFrameCallback callback = engine->nextFrame;
    // Cleared before the call, so each callback runs once and may register the next one without
    // having it wiped.
    engine->nextFrame = nullptr;
    callback(engine->nextFrameData);
    Log("frame %d callback visible %d", frame, IsWindowVisible(top) ? 1 : 0);
  }
  if (frame == 1) {
    // What the application's start-up asks of the native side.
    for (UiEngineRegistrar* registrar : engine->registrars) {
      if (!registrar->handler) continue;
      for (const char* method : {"initializeCore", "initializeApp"}) {
        Log("call %s %s %d", registrar->channel.c_str(), method, registrar->handler(method, registrar->userData));
      }
    }
    // Posted messages keep their order, so frame 2 is logged before the first script step. Only
    // frame 1 posts these, which keeps the frames from going on forever.
    PostMessageW(controller->view->window, kRenderFrame, 0, 0);
    PostMessageW(controller->view->window, kRunScript, 0, 0);
  }
}

// Messages that arrive while the window is being created get default handling, since the
// controller has no view yet.
LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (liveController && liveController->view && liveController->view->window == window) {
    if (message == kRenderFrame) {
      RenderFrame(liveController);
      return 0;
    }
    if (message == kRunScript) {
      RunScript(liveController);
      return 0;
    }
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Null means the top-level hook neither logs nor claims the message.
const char* MessageName(UINT message) {
  switch (message) {
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_DPICHANGED: return "WM_DPICHANGED";
    case WM_FONTCHANGE: return "WM_FONTCHANGE";
    case WM_CLOSE: return "WM_CLOSE";
    case WM_DESTROY: return "WM_DESTROY";
    default: return nullptr;
  }
}

// Keeps the folder's trailing backslash: C:\t\host.exe and app.dll give C:\t\app.dll. Without a
// backslash, npos + 1 wraps to 0 and the relative path is used alone.
std::wstring BesideExecutable(const wchar_t* relative) {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder + relative;
}

}  // namespace

extern "C" {

// Returns a controller even when creation fails; callers must look for a null engine or view, and
// still have to destroy it.
UiEngineControllerRef UiEngineControllerCreate(int width, int height, const UiEngineProject* project) {
  Log("create_controller %d %d console %d", width, height, HasConsole() ? 1 : 0);
  Log("project assets %s icu %s app %s entrypoint %s gpu %d ui_thread %d", Utf8(project->assets_path).c_str(),
      Utf8(project->icu_data_path).c_str(), Utf8(project->app_library_path).c_str(),
      project->entrypoint ? project->entrypoint : "(default)", project->gpu_preference, project->ui_thread_policy);
  auto* controller = new UiEngineController();
  liveController = controller;
  std::string fail = Env("TAVELO_ENGINE_FAIL");
  if (fail == "engine") {
    Log("engine failed");
    return controller;
  }
  HMODULE app = LoadLibraryW(BesideExecutable(project->app_library_path).c_str());
  if (!app) {
    Log("engine failed: no application library");
    return controller;
  }
  using Entry = int (*)(int, const char**);
  // A null or empty entry point name selects "main".
  auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(
      GetProcAddress(app, project->entrypoint && *project->entrypoint ? project->entrypoint : "main")));
  if (!entry) {
    Log("engine failed: no entry point");
    FreeLibrary(app);
    return controller;
  }
  // Made only once the library and its entry point are found, so an engine always has a library to
  // free.
  controller->engine = new UiEngine();
  controller->engine->appLibrary = app;
  for (int i = 0; i < project->entrypoint_argc; ++i) Log("argument %d %s", i, Hex(project->entrypoint_argv[i]).c_str());
  // The entry point runs to its end on this thread before Log opens the file, so the application's
  // own lines come after the "argument" lines and before this one.
  Log("entry %d", entry(project->entrypoint_argc, project->entrypoint_argv));
  if (fail == "view") {
    Log("view failed");
    return controller;
  }
  WNDCLASSW viewClass{};
  viewClass.lpszClassName = kViewClass;
  viewClass.lpfnWndProc = ViewProc;
  viewClass.hInstance = GetModuleHandleW(nullptr);
  viewClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  RegisterClassW(&viewClass);
  // A child window needs a parent, and the host's is not known yet, so it starts under the
  // message-only parent until the host moves it.
  HWND window = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) {
    Log("view failed: no window");
    return controller;
  }
  controller->view = new UiEngineView{window};
  Log("view %d %d", width, height);
  return controller;
}

// Copes with a partly created controller. The top-level state is logged first, while the view can
// still lead to it. Registrar and engine references held by callers are dead afterwards.
void UiEngineControllerDestroy(UiEngineControllerRef controller) {
  HWND top = TopLevel(controller);
  Log("destroy_controller toplevel %d", top && IsWindow(top) ? 1 : 0);
  if (controller->engine) {
    for (UiEngineRegistrar* registrar : controller->engine->registrars) {
      Log("release %s", registrar->name.c_str());
      delete registrar;
    }
    FreeLibrary(controller->engine->appLibrary);
    delete controller->engine;
  }
  if (controller->view) {
    DestroyWindow(controller->view->window);
    delete controller->view;
  }
  // A newer controller may have taken this slot and must keep it.
  if (liveController == controller) liveController = nullptr;
  delete controller;
}

UiEngineRef UiEngineControllerGetEngine(UiEngineControllerRef controller) { return controller->engine; }

UiEngineViewRef UiEngineControllerGetView(UiEngineControllerRef controller) { return controller->view; }

// Only queues the frame; it is rendered when the host's message loop dispatches it. Without a view
// nothing but the log line happens.
void UiEngineControllerForceRedraw(UiEngineControllerRef controller) {
  Log("force_redraw");
  if (controller->view) PostMessageW(controller->view->window, kRenderFrame, 0, 0);
}

// Nonzero tells the host that the message is dealt with; only then is the result written.
int UiEngineControllerHandleTopLevelWindowMessage(UiEngineControllerRef controller, HWND, UINT message, WPARAM, LPARAM,
                                                  LRESULT* result) {
  const char* name = MessageName(message);
  if (!name) return 0;
  bool claim = message == WM_SIZE && controller->claimSize;
  Log("hook %s%s", name, claim ? " claimed" : "");
  if (claim) *result = 0;
  return claim ? 1 : 0;
}

HWND UiEngineViewGetNativeWindow(UiEngineViewRef view) {
  Log("native_window");
  return view->window;
}

void UiEngineReloadSystemFonts(UiEngineRef) { Log("reload_fonts"); }

// Holds one callback: a second call before the next frame replaces the first.
void UiEngineSetNextFrameCallback(UiEngineRef engine, UiEngineFrameCallback callback, void* userData) {
  Log("next_frame_callback");
  engine->nextFrame = callback;
  engine->nextFrameData = userData;
}

// Each call makes a new registrar, even for a repeated name. The engine keeps ownership, so
// callers must not delete it.
UiEngineRegistrarRef UiEngineGetRegistrarForPlugin(UiEngineRef engine, const char* pluginName) {
  Log("registrar %s", pluginName);
  auto* registrar = new UiEngineRegistrar();
  registrar->name = pluginName;
  engine->registrars.push_back(registrar);
  return registrar;
}

void UiEngineRegistrarSetMethodHandler(UiEngineRegistrarRef registrar, const char* channel,
                                       UiEngineMethodHandler handler, void* userData) {
  Log("channel %s %s", registrar->name.c_str(), channel);
  registrar->channel = channel;
  registrar->handler = handler;
  registrar->userData = userData;
}

UINT UiEngineGetDpiForMonitor(HMONITOR monitor) {
  UINT x = 96, y = 96;
  // Sets x again on failure, so the fallback of 96 does not depend on what the call left there.
  if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y))) x = 96;
  Log("monitor_dpi %u", x);
  return x;
}

void UiEngineResyncOutputStreams() {
  Log("resync_output_streams console %d", HasConsole() ? 1 : 0);
  std::printf("engine output on the new console\n");
  // Pushes the line out now instead of leaving it in the buffer.
  std::fflush(stdout);
}

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_DETACH) {
    WNDCLASSW windowClass;
    // Asks under the executable's module, not this library's. Only the return value matters; the
    // structure is a required output.
    Log("unload window_class_registered %d",
        GetClassInfoW(GetModuleHandleW(nullptr), L"APP_RUNNER_WIN32_WINDOW", &windowClass) ? 1 : 0);
  }
  return TRUE;
}
