/*
 * Registers one window class on demand and wraps a top-level native window in an object, so that
 * its messages reach virtual methods a subclass can extend. Open passes the object's pointer as
 * the creation parameter; the window procedure stores it on WM_NCCREATE and hands the messages
 * after that to HandleMessage. A shared count of live objects decides when the class is
 * unregistered, so the constructor, the destructor and Close depend on one another. Closing can
 * start in the program or in the system, and both ways pass through WM_DESTROY, where Close runs
 * again.
 */
#include "win32_window.h"

#include <dwmapi.h>

#include "ui_engine.h"

namespace {

// Plain globals: windows are created and destroyed on the main thread only.
int activeWindowCount = 0;

// Whether the window class is registered; created on first use, never freed.
class WindowClassRegistry {
 public:
  static WindowClassRegistry& Instance() {
    static WindowClassRegistry* registry = new WindowClassRegistry();
    return *registry;
  }

  void Register() {
    // Open calls this each time; a second RegisterClassW with the same name would fail.
    if (m_registered) return;
    WNDCLASSW windowClass{};
    windowClass.lpszClassName = kWindowClassName;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = Win32Window::StaticWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(101));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = nullptr;
    windowClass.lpszMenuName = nullptr;
    RegisterClassW(&windowClass);
    m_registered = true;
  }

  void Unregister() {
    UnregisterClassW(kWindowClassName, nullptr);
    m_registered = false;
  }

 private:
  bool m_registered = false;
};

// The fraction is dropped, not rounded: 1280 at a factor of 1.5 gives 1920, and 10 at 1.25 gives
// 12.
int Scale(uint32_t value, double factor) { return static_cast<int>(static_cast<int32_t>(value) * factor); }

// Windows 10 1607 and later offer it; looked up at run time so that the program
// still starts where it is missing.
void EnableFullDpiSupportIfAvailable(HWND window) {
  HMODULE user32 = LoadLibraryA("User32.dll");
  if (!user32) return;
  using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
  auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
      reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
  if (enable) enable(window);
  FreeLibrary(user32);
}

constexpr DWORD kImmersiveDarkModeAttribute = 20;

}  // namespace

void ApplyTitleBarTheme(HWND window) {
  DWORD lightTheme = 0;
  DWORD size = sizeof(lightTheme);
  LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                                L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &lightTheme, &size);
  if (status != ERROR_SUCCESS) return;
  BOOL dark = lightTheme == 0 ? TRUE : FALSE;
  DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
}

Win32Window::Win32Window() { ++activeWindowCount; }

Win32Window::~Win32Window() {
  // Counted down before Close, which unregisters the class only at 0; the other way round the last
  // object would still count itself. Virtual calls made from this destructor reach Win32Window's
  // own versions, so a subclass that needs its BeforeDestroy must see to that in its own
  // destructor.
  --activeWindowCount;
  Close();
}

int Win32Window::ActiveWindowCount() { return activeWindowCount; }

bool Win32Window::Open(const std::wstring& title, const WindowOrigin& origin, const WindowSize& size) {
  // An object can be opened again: a window it still holds is destroyed first.
  Close();
  WindowClassRegistry::Instance().Register();

  POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
  HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
  UINT dpi = UiEngineGetDpiForMonitor(monitor);
  // Dividing by 96.0 keeps the fraction: 144 DPI gives 1.5, where integer division would give 1.
  double scale = dpi / 96.0;

  // The style lacks WS_VISIBLE, so the window stays hidden until Reveal. The last argument comes
  // back in WM_NCCREATE, which sets m_windowHandle before this call returns.
  HWND window = CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW, Scale(origin.x, scale),
                                Scale(origin.y, scale), Scale(size.width, scale), Scale(size.height, scale), nullptr,
                                nullptr, GetModuleHandleW(nullptr), this);
  if (!window) return false;
  ApplyTitleBarTheme(window);
  return AfterCreate();
}

void Win32Window::Close() {
  BeforeDestroy();
  if (m_windowHandle) {
    HWND window = m_windowHandle;
    // Cleared before DestroyWindow, which sends WM_DESTROY before it returns; the handler calls
    // Close again, and the null handle keeps that call from destroying the window twice.
    m_windowHandle = nullptr;
    DestroyWindow(window);
  }
  if (activeWindowCount == 0) WindowClassRegistry::Instance().Unregister();
}

bool Win32Window::Reveal() { return ShowWindow(m_windowHandle, SW_SHOWNORMAL) != 0; }

RECT Win32Window::ClientArea() const {
  RECT area{};
  GetClientRect(m_windowHandle, &area);
  return area;
}

void Win32Window::AttachContent(HWND content) {
  m_contentWindow = content;
  SetParent(content, m_windowHandle);
  RECT area = ClientArea();
  MoveWindow(content, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
  SetFocus(content);
}

void Win32Window::SetQuitWhenClosed(bool flag) { m_quitWhenClosed = flag; }

bool Win32Window::AfterCreate() { return true; }

void Win32Window::BeforeDestroy() {}

LRESULT CALLBACK Win32Window::StaticWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    auto* self = static_cast<Win32Window*>(create->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // Takes effect only when called while WM_NCCREATE is being handled.
    EnableFullDpiSupportIfAvailable(window);
    self->m_windowHandle = window;
    return DefWindowProcW(window, message, wparam, lparam);
  }
  // Null for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO; they get the default
  // handling.
  auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self) return self->HandleMessage(window, message, wparam, lparam);
  return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_DESTROY:
      // The window is already being destroyed here, so the handle is cleared first and Close is
      // left with BeforeDestroy and the class check.
      m_windowHandle = nullptr;
      Close();
      if (m_quitWhenClosed) PostQuitMessage(0);
      return 0;
    case WM_DPICHANGED: {
      auto* suggested = reinterpret_cast<RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SIZE: {
      RECT area = ClientArea();
      if (m_contentWindow) {
        MoveWindow(m_contentWindow, area.left, area.top, area.right - area.left, area.bottom - area.top, TRUE);
      }
      return 0;
    }
    case WM_ACTIVATE:
      if (m_contentWindow) SetFocus(m_contentWindow);
      return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED: ApplyTitleBarTheme(window); return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}
