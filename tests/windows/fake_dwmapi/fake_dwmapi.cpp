// Stands in for the desktop window manager's library (loaded in place of
// Wine's through a DLL override), which Wine does not implement: it records
// every attribute set, so that the tests can read the title bar's look back.
#include <windows.h>

#include <vector>

namespace {
struct AttributeCall {
  HWND window;
  DWORD attribute;
  BOOL value;
  DWORD size;
};
std::vector<AttributeCall> calls;
}  // namespace

extern "C" {

__declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  BOOL flag = size >= sizeof(BOOL) ? *static_cast<const BOOL*>(value) : -1;
  calls.push_back({window, attribute, flag, size});
  return S_OK;
}

// The number of calls so far; each index reads one back.
__declspec(dllexport) int FakeDwmCallCount() { return static_cast<int>(calls.size()); }

__declspec(dllexport) void FakeDwmCall(int index, HWND* window, DWORD* attribute, BOOL* value, DWORD* size) {
  const AttributeCall& call = calls.at(static_cast<size_t>(index));
  *window = call.window;
  *attribute = call.attribute;
  *value = call.value;
  *size = call.size;
}
}
