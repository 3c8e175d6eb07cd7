// The top-level window on its own: class registration, closing, the content
// window, DPI changes, the title bar's look, and the UTF-8 conversion.
#include <windows.h>

#include <string>
#include <vector>

#include "check.h"
#include "command_line.h"
#include "ui_engine.h"
#include "win32_window.h"

namespace {

// Opens up the two hooks: it counts BeforeDestroy calls and lets a case choose what AfterCreate
// answers.
class ProbeWindow : public Win32Window {
 public:
  int beforeDestroyCalls = 0;
  bool afterCreateResult = true;

 protected:
  bool AfterCreate() override { return afterCreateResult; }
  void BeforeDestroy() override { ++beforeDestroyCalls; }
};

bool ClassRegistered() {
  WNDCLASSW windowClass;
  return GetClassInfoW(GetModuleHandleW(nullptr), kWindowClassName, &windowClass) != 0;
}

// Handles what is queued; true when the quit message was among it.
bool DrainQueue() {
  bool quit = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // The quit message belongs to no window, so it is not dispatched. The loop goes on after it,
    // so nothing queued is left for the next case.
    if (message.message == WM_QUIT) {
      quit = true;
      continue;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return quit;
}

bool OpenDefault(Win32Window& window) { return window.Open(L"Probe", WindowOrigin{10, 10}, WindowSize{640, 480}); }

// STATIC is a system class, so nothing has to be registered. The message-only parent stands in
// until AttachContent moves the child under the window under test.
HWND MakeChild() {
  return CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                         GetModuleHandleW(nullptr), nullptr);
}

// The rectangle goes from screen coordinates to the parent's client coordinates, as its two corner
// points.
RECT RectInParent(HWND child) {
  RECT rect{};
  GetWindowRect(child, &rect);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

// Equal rectangles mean that both the position and the size match, so content of the right size in
// the wrong place fails too.
bool CoversClientArea(Win32Window& window) {
  RECT client = window.ClientArea();
  RECT content = RectInParent(window.ContentWindow());
  return EqualRect(&client, &content) != 0;
}

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Changes the current user's real setting. A null value deletes it, REG_SZ writes the text "0"
// whatever the value points to, and any other type writes the number as a DWORD.
void SetLightTheme(const DWORD* value, DWORD type = REG_DWORD) {
  HKEY key;
  RegCreateKeyExW(HKEY_CURRENT_USER, kPersonalize, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  if (!value) {
    RegDeleteValueW(key, L"AppsUseLightTheme");
  } else if (type == REG_SZ) {
    // With its terminator this is two 2-byte characters, 4 bytes, the same length as a DWORD. Only
    // the type tells the two apart.
    const wchar_t text[] = L"0";
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof(text));
  } else {
    RegSetValueExW(key, L"AppsUseLightTheme", 0, REG_DWORD, reinterpret_cast<const BYTE*>(value), sizeof(*value));
  }
  RegCloseKey(key);
}

struct AttributeCall {
  HWND window;
  DWORD attribute;
  BOOL value;
  DWORD size;
};

// Reads the calls back from the stand-in window manager library.
std::vector<AttributeCall> TitleBarCalls() {
  HMODULE dwm = GetModuleHandleW(L"dwmapi.dll");
  auto count = reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(dwm, "FakeDwmCallCount")));
  auto read = reinterpret_cast<void (*)(int, HWND*, DWORD*, BOOL*, DWORD*)>(
      reinterpret_cast<void*>(GetProcAddress(dwm, "FakeDwmCall")));
  std::vector<AttributeCall> calls;
  if (!CHECK(count && read)) return calls;
  for (int i = 0; i < count(); ++i) {
    AttributeCall call;
    read(i, &call.window, &call.attribute, &call.value, &call.size);
    calls.push_back(call);
  }
  return calls;
}

}  // namespace

CHECK_CASE(window_class_lives_as_long_as_a_window_object) {
  // Holds only while no window object from elsewhere is alive in the process.
  CHECK(!ClassRegistered());
  {
    ProbeWindow first;
    {
      ProbeWindow second;
      CHECK(OpenDefault(first));
      CHECK(OpenDefault(second));
      CHECK(ClassRegistered());
      second.Close();
      // Closing destroys the window, but the object still exists, and the class must last as long
      // as the object. The inner braces end that object's life.
      CHECK(ClassRegistered());
    }
    CHECK(ClassRegistered());
    // Counts objects, not open windows: only the first is left here.
    CHECK_EQ(Win32Window::ActiveWindowCount(), 1);
  }
  CHECK_EQ(Win32Window::ActiveWindowCount(), 0);
  CHECK(!ClassRegistered());
  // The class must be able to come back after it was unregistered.
  ProbeWindow again;
  CHECK(OpenDefault(again));
  CHECK(ClassRegistered());
}

CHECK_CASE(before_destroy_runs_on_close_and_on_the_destroy_message) {
  ProbeWindow closed;
  CHECK(OpenDefault(closed));
  closed.beforeDestroyCalls = 0;  // Open closes first, so it counts once already
  closed.Close();
  // Close is expected to reach the hook twice, while the WM_CLOSE message below reaches it once.
  CHECK_EQ(closed.beforeDestroyCalls, 2);
  CHECK(closed.WindowHandle() == nullptr);

  ProbeWindow userClosed;
  CHECK(OpenDefault(userClosed));
  userClosed.beforeDestroyCalls = 0;
  HWND handle = userClosed.WindowHandle();
  SendMessageW(handle, WM_CLOSE, 0, 0);
  CHECK_EQ(userClosed.beforeDestroyCalls, 1);
  CHECK(userClosed.WindowHandle() == nullptr);
  CHECK(!IsWindow(handle));
  // Clears what closing left in the queue, so that it cannot reach a later case.
  DrainQueue();
}

CHECK_CASE(closing_ends_the_loop_only_when_asked) {
  for (bool quit : {true, false}) {
    ProbeWindow window;
    CHECK(OpenDefault(window));
    window.SetQuitWhenClosed(quit);
    // Empties the queue before closing, so a quit message found afterwards can only come from this
    // close.
    DrainQueue();
    SendMessageW(window.WindowHandle(), WM_CLOSE, 0, 0);
    CHECK_EQ(DrainQueue(), quit);
  }
}

CHECK_CASE(opens_hidden_and_reveal_shows_it) {
  ProbeWindow window;
  CHECK(OpenDefault(window));
  CHECK(!IsWindowVisible(window.WindowHandle()));
  // Reveal reports whether the window was visible before the call: false the first time, true the
  // second.
  CHECK_EQ(window.Reveal(), false);
  CHECK(IsWindowVisible(window.WindowHandle()));
  CHECK_EQ(window.Reveal(), true);
}

// The host opens at (10, 10), where x and y cannot be told apart: here each
// coordinate and each side of the size is its own, scaled by the monitor's DPI.
CHECK_CASE(opens_at_its_origin_with_its_size) {
  ProbeWindow window;
  const WindowOrigin origin{20, 50};
  CHECK(window.Open(L"Probe", origin, WindowSize{640, 480}));
  const POINT target{20, 50};
  // The casts below drop fractions, as the window must: at 120 DPI the scale is 1.25, so 20
  // becomes 25 and 50 becomes 62, not 62.5.
  const double scale = UiEngineGetDpiForMonitor(MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST)) / 96.0;
  RECT rect{};
  GetWindowRect(window.WindowHandle(), &rect);
  CHECK_EQ(rect.left, static_cast<LONG>(20 * scale));
  CHECK_EQ(rect.top, static_cast<LONG>(50 * scale));
  CHECK_EQ(rect.right - rect.left, static_cast<LONG>(640 * scale));
  CHECK_EQ(rect.bottom - rect.top, static_cast<LONG>(480 * scale));
}

CHECK_CASE(refused_after_create_fails_open_and_keeps_the_window_hidden) {
  ProbeWindow window;
  window.afterCreateResult = false;
  CHECK(!OpenDefault(window));
  // A refused Open still leaves a window handle behind, so callers must go by the return value and
  // not by the handle.
  CHECK(window.WindowHandle() != nullptr);
  CHECK(!IsWindowVisible(window.WindowHandle()));
}

CHECK_CASE(content_window_covers_the_client_area_and_keeps_the_focus) {
  ProbeWindow window;
  CHECK(OpenDefault(window));
  window.Reveal();
  HWND content = MakeChild();
  window.AttachContent(content);
  CHECK(GetParent(content) == window.WindowHandle());
  CHECK(CoversClientArea(window));
  CHECK(GetFocus() == content);

  SetWindowPos(window.WindowHandle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
  CHECK(CoversClientArea(window));

  // Focus is dropped before each message, so only the WM_ACTIVATE handling can bring it back to
  // the content. Even WA_INACTIVE is expected to do so.
  for (WPARAM state : {WPARAM(WA_INACTIVE), WPARAM(WA_ACTIVE), WPARAM(WA_CLICKACTIVE)}) {
    SetFocus(nullptr);
    SendMessageW(window.WindowHandle(), WM_ACTIVATE, state, 0);
    CHECK(GetFocus() == content);
  }
}

CHECK_CASE(dpi_change_applies_the_suggested_rectangle) {
  ProbeWindow window;
  CHECK(OpenDefault(window));
  window.AttachContent(MakeChild());
  // Left, top, right and bottom, so 1200 by 900. All four edges differ, which shows up any that
  // are swapped or taken for a size.
  RECT suggested{40, 50, 1240, 950};
  SendMessageW(window.WindowHandle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  RECT actual{};
  GetWindowRect(window.WindowHandle(), &actual);
  CHECK_EQ(actual.left, 40L);
  CHECK_EQ(actual.top, 50L);
  CHECK_EQ(actual.right, 1240L);
  CHECK_EQ(actual.bottom, 950L);
  CHECK(CoversClientArea(window));
}

// Wine's window manager has no title bar attribute to read back, so the tests
// run with a stand-in dwmapi.dll that records what was set.
CHECK_CASE(title_bar_follows_apps_use_light_theme) {
  // 7 stands for any nonzero number, which must count as light just as 1 does.
  const DWORD dark = 0, light = 1, other = 7;
  SetLightTheme(&dark);
  ProbeWindow window;
  CHECK(OpenDefault(window));
  std::vector<AttributeCall> calls = TitleBarCalls();
  if (CHECK_EQ(calls.size(), size_t(1))) {
    CHECK(calls[0].window == window.WindowHandle());
    CHECK_EQ(calls[0].attribute, DWORD(20));
    CHECK_EQ(calls[0].value, TRUE);
    CHECK_EQ(calls[0].size, DWORD(4));
  }

  struct Step {
    const DWORD* value;
    DWORD type;
    int expected;  // the dark flag set, or -1 for no call at all
  };
  // A missing value or one of the wrong type must cause no call, leaving the title bar as it was.
  // The last row proves that a proper value still works after those two.
  const Step steps[] = {
      {&light, REG_DWORD, FALSE}, {&dark, REG_DWORD, TRUE}, {&other, REG_DWORD, FALSE},
      {nullptr, REG_DWORD, -1},   {&dark, REG_SZ, -1},      {&dark, REG_DWORD, TRUE},
  };
  for (const Step& step : steps) {
    SetLightTheme(step.value, step.type);
    // The recorded calls pile up over the steps, so each step is judged by growth from here. The
    // message is sent, not posted, so its handling is finished before the second count.
    size_t before = TitleBarCalls().size();
    SendMessageW(window.WindowHandle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    calls = TitleBarCalls();
    if (step.expected < 0) {
      CHECK_EQ(calls.size(), before);
    } else if (CHECK_EQ(calls.size(), before + 1)) {
      CHECK_EQ(calls.back().attribute, DWORD(20));
      CHECK_EQ(calls.back().value, BOOL(step.expected));
    }
  }
  // Deletes the value, so that the last step's dark setting does not outlive the case.
  SetLightTheme(nullptr);
}

CHECK_CASE(utf16_becomes_utf8_or_nothing) {
  struct Row {
    const wchar_t* input;
    std::string expected;
  };
  // The accented letter, the euro sign and the emoji take 2, 3 and 4 bytes, the last from a
  // surrogate pair. One unpaired surrogate voids the whole result: even the valid "lone " before
  // it is dropped.
  const Row rows[] = {
      {nullptr, ""},
      {L"", ""},
      {L"plain", "plain"},
      {L"caf\u00e9 \u20ac \U0001F600", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {L"lone \xD800 high", ""},
      {L"\xDC00", ""},
  };
  for (const Row& row : rows) CHECK_EQ(Utf16ToUtf8(row.input), row.expected);
}

CHECK_CASE(arguments_leave_out_the_program_path) {
  std::vector<std::string> expected;
  // Starts at 1 to skip the program path. These strings are in the process's code page, so they
  // equal the UTF-8 ones for ASCII arguments or under a UTF-8 code page.
  for (int i = 1; i < __argc; ++i) expected.push_back(__argv[i]);
  std::vector<std::string> arguments = CommandLineArgumentsUtf8();
  CHECK_EQ(arguments.size(), expected.size());
  CHECK(arguments == expected);
}

int main(int argc, char** argv) { return check::Main(argc, argv); }
