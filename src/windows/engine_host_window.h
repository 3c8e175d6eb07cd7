// The main window: hosts the UI engine's view in its client area, registers the
// platform plugins, and shows itself when the engine has drawn its first frame.
#ifndef TAVELO_WINDOWS_ENGINE_HOST_WINDOW_H
#define TAVELO_WINDOWS_ENGINE_HOST_WINDOW_H

#include "engine_project.h"
#include "ui_engine.h"
#include "win32_window.h"

class EngineHostWindow : public Win32Window {
 public:
  explicit EngineHostWindow(const EngineProject& project);
  ~EngineHostWindow() override;

 protected:
  bool AfterCreate() override;
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
  void BeforeDestroy() override;

 private:
  void DestroyController();
  static void RevealOnFrame(void* window);

  EngineProject m_project;
  UiEngineControllerRef m_viewController = nullptr;
};

#endif  // TAVELO_WINDOWS_ENGINE_HOST_WINDOW_H
