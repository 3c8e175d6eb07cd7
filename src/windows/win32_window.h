// The host's top-level window: registers the program's window class once per
// process, creates a DPI-scaled, initially hidden overlapped window, keeps one
// child content window sized to the client area and focused, and keeps the
// title bar's light or dark look in line with the user's setting.
#ifndef TAVELO_WINDOWS_WIN32_WINDOW_H
#define TAVELO_WINDOWS_WIN32_WINDOW_H

#include <windows.h>

#include <cstdint>
#include <string>

// In 96-DPI units; scaled by the monitor's DPI when the window is created.
struct WindowOrigin {
  uint32_t x;
  uint32_t y;
};

struct WindowSize {
  uint32_t width;
  uint32_t height;
};

// The window class every Win32Window is created from.
inline constexpr wchar_t kWindowClassName[] = L"APP_RUNNER_WIN32_WINDOW";

// Sets the title bar's light or dark look from the user's "AppsUseLightTheme"
// value; leaves it alone when the value cannot be read.
void ApplyTitleBarTheme(HWND window);

class Win32Window {
 public:
  Win32Window();
  virtual ~Win32Window();
  Win32Window(const Win32Window&) = delete;
  Win32Window& operator=(const Win32Window&) = delete;

  // Creates the native window, hidden. True when it exists and AfterCreate
  // agreed.
  bool Open(const std::wstring& title, const WindowOrigin& origin, const WindowSize& size);
  // Runs BeforeDestroy, destroys the native window if there is one, and
  // unregisters the window class when no window object is left.
  void Close();
  // Shows the window; true when it was visible already.
  bool Reveal();
  RECT ClientArea() const;
  // Makes the given window the child that covers the client area and holds the
  // keyboard focus.
  void AttachContent(HWND content);
  void SetQuitWhenClosed(bool flag);

  HWND WindowHandle() const { return m_windowHandle; }
  HWND ContentWindow() const { return m_contentWindow; }

  static LRESULT CALLBACK StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // The number of live window objects.
  static int ActiveWindowCount();

 protected:
  virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  virtual bool AfterCreate();
  // May run more than once for one window (Close, then the destroy message);
  // overrides must be harmless when repeated.
  virtual void BeforeDestroy();

 private:
  bool m_quitWhenClosed = false;
  HWND m_windowHandle = nullptr;
  HWND m_contentWindow = nullptr;
};

#endif  // TAVELO_WINDOWS_WIN32_WINDOW_H
