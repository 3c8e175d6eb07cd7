// The executable's entry point: console, COM, the engine project, the main
// window and the message loop.
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <objbase.h>

#include <cstdio>
#include <iostream>

#include "command_line.h"
#include "engine_host_window.h"
#include "engine_project.h"
#include "ui_engine.h"

// A console of its own, for diagnostic output while debugging.
void AttachOrCreateConsole() {
  if (!AllocConsole()) return;
  FILE* stream = nullptr;
  if (freopen_s(&stream, "CONOUT$", "w", stdout) != 0) _dup2(_fileno(stdout), 1);
  if (freopen_s(&stream, "CONOUT$", "w", stderr) != 0) _dup2(_fileno(stdout), 2);
  std::ios::sync_with_stdio();
  UiEngineResyncOutputStreams();
}

int APIENTRY wWinMain(_In_ HINSTANCE, _In_opt_ HINSTANCE, _In_ wchar_t*, _In_ int) {
  if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) AttachOrCreateConsole();
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  EngineProject project(L"data");
  project.SetEntrypointArguments(CommandLineArgumentsUtf8());

  int exitCode = 0;
  {
    EngineHostWindow window(project);
    if (!window.Open(L"Tavelo Chat", WindowOrigin{10, 10}, WindowSize{1280, 720})) {
      exitCode = 1;
    } else {
      window.SetQuitWhenClosed(true);
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
      }
      CoUninitialize();
    }
  }
  return exitCode;
}
