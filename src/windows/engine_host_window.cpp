/*
 * Ties the engine controller's life to the window's. AfterCreate builds a controller the size of
 * the client area, registers the plugins, attaches the view and asks for a callback on the next
 * frame, which reveals the window. While a controller exists, messages are offered to the engine
 * before the base window, and BeforeDestroy or the destructor ends it.
 */
#include "engine_host_window.h"

#include "plugin_registration.h"

EngineHostWindow::EngineHostWindow(const EngineProject& project) : m_project(project) {}

EngineHostWindow::~EngineHostWindow() { DestroyController(); }

void EngineHostWindow::DestroyController() {
  if (!m_viewController) return;
  UiEngineControllerRef controller = m_viewController;
  // Cleared before the destroy call, so a message arriving meanwhile skips the engine, and a
  // second call does nothing.
  m_viewController = nullptr;
  UiEngineControllerDestroy(controller);
}

void EngineHostWindow::RevealOnFrame(void* window) { static_cast<EngineHostWindow*>(window)->Reveal(); }

bool EngineHostWindow::AfterCreate() {
  if (!Win32Window::AfterCreate()) return false;
  RECT area = ClientArea();

  std::vector<const char*> arguments;
  // These pointers borrow from m_project's strings, which must stay unchanged until the controller
  // has been created.
  for (const std::string& argument : m_project.EntrypointArguments()) arguments.push_back(argument.c_str());
  UiEngineProject project{};
  project.assets_path = m_project.AssetsPath().c_str();
  project.icu_data_path = m_project.IcuDataPath().c_str();
  project.app_library_path = m_project.AppLibraryPath().c_str();
  project.entrypoint = m_project.EntrypointName().empty() ? nullptr : m_project.EntrypointName().c_str();
  project.entrypoint_argc = static_cast<int>(arguments.size());
  project.entrypoint_argv = arguments.data();
  project.gpu_preference = m_project.GpuPreference();
  project.ui_thread_policy = m_project.UiThreadPolicy();

  UiEngineControllerRef controller = UiEngineControllerCreate(area.right - area.left, area.bottom - area.top, &project);
  // An earlier controller goes only after the new one was attempted; if that failed, the member
  // ends up null.
  DestroyController();
  m_viewController = controller;
  if (!m_viewController) return false;
  UiEngineRef engine = UiEngineControllerGetEngine(m_viewController);
  UiEngineViewRef view = UiEngineControllerGetView(m_viewController);
  if (!engine || !view) return false;

  RegisterPlugins(engine);
  AttachContent(UiEngineViewGetNativeWindow(view));
  // Set before the redraw is forced, so the callback is in place for the frame it brings.
  UiEngineSetNextFrameCallback(engine, &EngineHostWindow::RevealOnFrame, this);
  UiEngineControllerForceRedraw(m_viewController);
  return true;
}

LRESULT EngineHostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (m_viewController) {
    LRESULT result = 0;
    if (UiEngineControllerHandleTopLevelWindowMessage(m_viewController, window, message, wparam, lparam, &result)) {
      return result;
    }
  }
  if (message == WM_FONTCHANGE && m_viewController) {
    // A controller left from a failed creation may have no engine.
    if (UiEngineRef engine = UiEngineControllerGetEngine(m_viewController)) UiEngineReloadSystemFonts(engine);
  }
  return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void EngineHostWindow::BeforeDestroy() {
  DestroyController();
  Win32Window::BeforeDestroy();
}
