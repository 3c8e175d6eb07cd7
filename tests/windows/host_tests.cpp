// Runs the real tavelo_chat.exe from its folder, with the test embedding that
// writes every call to a log, and checks the log, the exit code and the
// resources read back from the executable.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "check.h"

namespace {

// Keeps the last backslash, so a file name can be appended directly: C:\t\host_tests.exe gives
// C:\t\.
std::wstring Folder() {
  wchar_t path[MAX_PATH];
  DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder;
}

std::wstring Executable() { return Folder() + L"tavelo_chat.exe"; }

// What one start of the program left behind. If it could not be started, finished stays false and
// exitCode 0xFFFFFFFF, so the usual checks fail.
struct Run {
  bool finished = false;
  DWORD exitCode = 0xFFFFFFFF;
  std::vector<std::string> log;

  bool Has(const std::string& line) const {
    for (const std::string& l : log)
      if (l == line) return true;
    return false;
  }
  bool HasPrefix(const std::string& prefix) const { return !Find(prefix).empty(); }
  // Counts the lines that begin with the prefix; Has, by contrast, wants the whole line.
  size_t Count(const std::string& prefix) const {
    size_t count = 0;
    for (const std::string& l : log) count += l.compare(0, prefix.size(), prefix) == 0;
    return count;
  }
  // Gives the first line with the prefix, or an empty string when there is none, which is what
  // HasPrefix tests for.
  std::string Find(const std::string& prefix) const {
    for (const std::string& l : log)
      if (l.compare(0, prefix.size(), prefix) == 0) return l;
    return {};
  }
  // Whether the lines appear in this order (others may come between).
  bool InOrder(const std::vector<std::string>& lines) const {
    // One pass over the log, with next moving on at each match. For the log a, b, a, c the lines
    // a, c are in order, while c, b are not: after c is found no b follows. A line listed twice
    // needs two lines in the log.
    size_t next = 0;
    for (const std::string& l : log)
      if (next < lines.size() && l == lines[next]) ++next;
    if (next == lines.size()) return true;
    std::printf("    missing in order: %s\n", lines[next].c_str());
    return false;
  }
  void Print() const {
    for (const std::string& l : log) std::printf("    | %s\n", l.c_str());
  }
};

enum class Launch { Plain, Detached, Debugged };

// Plays the debugger for a process started with DEBUG_ONLY_THIS_PROCESS. The process stands still
// at each event until ContinueDebugEvent, so without this loop it would never get to its end.
void RunDebugLoop(PROCESS_INFORMATION& process) {
  DEBUG_EVENT event;
  bool firstBreakpoint = true;
  // The 60 s are for the wait between two events, not for the whole run.
  while (WaitForDebugEvent(&event, 60000)) {
    DWORD status = DBG_CONTINUE;
    if (event.dwDebugEventCode == EXCEPTION_DEBUG_EVENT) {
      bool breakpoint = event.u.Exception.ExceptionRecord.ExceptionCode == EXCEPTION_BREAKPOINT;
      // The first breakpoint is the one raised for the debugger when a process starts, and it is
      // swallowed. Other exceptions go back to the program, whose own handlers then see them as
      // they would without a debugger.
      if (!(breakpoint && firstBreakpoint)) status = DBG_EXCEPTION_NOT_HANDLED;
      if (breakpoint) firstBreakpoint = false;
    }
    // The file handles in the load and create events belong to the debugger and would leak if left
    // open.
    if (event.dwDebugEventCode == LOAD_DLL_DEBUG_EVENT && event.u.LoadDll.hFile) CloseHandle(event.u.LoadDll.hFile);
    if (event.dwDebugEventCode == CREATE_PROCESS_DEBUG_EVENT && event.u.CreateProcessInfo.hFile)
      CloseHandle(event.u.CreateProcessInfo.hFile);
    bool exited = event.dwDebugEventCode == EXIT_PROCESS_DEBUG_EVENT;
    // The exit event has to be continued as well, or the process would not finish and the wait in
    // Start would time out. That is why the loop is left only after this call.
    ContinueDebugEvent(event.dwProcessId, event.dwThreadId, status);
    if (exited) break;
  }
}

// Starts the program with the arguments (after its path) and the environment
// given, waits for it, and reads the embedding's log.
Run Start(const std::wstring& arguments, const std::map<std::string, std::string>& environment,
          Launch launch = Launch::Plain) {
  static int serial = 0;
  // The process id keeps drivers that run side by side apart, and the serial number keeps the
  // starts within one driver apart.
  std::wstring logPath =
      Folder() + L"engine_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++serial) + L".log";
  // Process ids are reused, so a log left by an earlier driver could have this name and its lines
  // would be read as this run's.
  DeleteFileW(logPath.c_str());
  // The program inherits these variables: CreateProcessW gets no environment of its own below, so
  // it passes on the driver's.
  SetEnvironmentVariableW(L"TAVELO_ENGINE_LOG", logPath.c_str());
  for (const auto& [name, value] : environment) SetEnvironmentVariableA(name.c_str(), value.c_str());

  // The path is quoted because its folder may contain spaces. The arguments go in as they are, so
  // a case controls their quoting itself.
  std::wstring commandLine = L"\"" + Executable() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  DWORD flags = launch == Launch::Debugged ? DEBUG_ONLY_THIS_PROCESS : 0;
  Run run;
  // CreateProcessW may write into the command line, so it gets the string's own buffer and not a
  // constant. The program starts with its own folder as the current directory.
  if (!CreateProcessW(Executable().c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                      Folder().c_str(), &startup, &process)) {
    std::printf("    could not start the program: %lu\n", GetLastError());
  } else {
    if (launch == Launch::Debugged) RunDebugLoop(process);
    run.finished = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    // A program that hangs is ended here. The cases tell this from a normal end by finished, which
    // stays false.
    if (!run.finished) TerminateProcess(process.hProcess, 99);
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  // A null value removes the variable, so that a script or a forced failure doesn't carry over
  // into the next start.
  for (const auto& [name, value] : environment) SetEnvironmentVariableA(name.c_str(), nullptr);

  std::ifstream file(logPath.c_str());
  std::string line;
  while (std::getline(file, line)) run.log.push_back(line);
  // Closed before the deletion, since Windows doesn't delete a file that is still held open like
  // this.
  file.close();
  DeleteFileW(logPath.c_str());
  return run;
}

// One geometry line of the log: the window's rectangle, the size of its client area, the rectangle
// of the content in it, and two flags.
struct Geometry {
  bool parsed = false;
  long x, y, width, height, clientWidth, clientHeight, contentX, contentY, contentWidth, contentHeight;
  int focus, parent;
  // The content starts at the client area's origin and has exactly its size, with no gap and no
  // overhang.
  bool ContentCoversClient() const {
    return contentX == 0 && contentY == 0 && contentWidth == clientWidth && contentHeight == clientHeight;
  }
};

Geometry ReadGeometry(const Run& run, const std::string& step) {
  Geometry g{};
  std::string line = run.Find(step + " window ");
  // Reading starts after the step's name, so one format fits every step. All twelve numbers have
  // to be read for the line to count as parsed.
  g.parsed = std::sscanf(line.c_str() + step.size(),
                         " window %ld %ld %ld %ld client %ld %ld content %ld %ld %ld %ld focus %d parent %d", &g.x,
                         &g.y, &g.width, &g.height, &g.clientWidth, &g.clientHeight, &g.contentX, &g.contentY,
                         &g.contentWidth, &g.contentHeight, &g.focus, &g.parent) == 12;
  if (!g.parsed) std::printf("    no geometry for %s\n", step.c_str());
  return g;
}

// The name each plugin registers under, then its channel. The order matters: the log is checked
// for registration, and later for release, in this order.
const char* const kPlugins[][2] = {
    {"ConnectivityWatcherPlugin", "connectivity_watcher_plugin"},
    {"EmojiPanelPlugin", "emoji_panel_plugin"},
    {"ImageFileDialogPlugin", "image_file_dialog_plugin"},
    {"PushMessagingCorePlugin", "push_messaging_core"},
    {"PermissionsPlugin", "permissions_plugin"},
    {"ShareSheetPlugin", "share_sheet_plugin"},
    {"DeviceIdentifierPlugin", "device_identifier_plugin"},
    {"UrlOpenerPlugin", "url_opener_plugin"},
};

// Writes the current user's setting, which outlives this process. It has to be set before the
// program starts, and put back afterwards.
void SetLogPixels(DWORD dpi) {
  HKEY key;
  RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr);
  RegSetValueExW(key, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi));
  RegCloseKey(key);
}

// Two lower-case digits a byte, so "x" gives 78. An empty text gives "-", so that an empty
// argument still shows in its log line. The bytes are taken as unsigned, or those from 0x80 up
// would be sign-extended and print as more than two digits.
std::string Hex(const std::string& text) {
  if (text.empty()) return "-";
  std::string out;
  char byte[3];
  for (unsigned char c : text) {
    std::snprintf(byte, sizeof(byte), "%02x", c);
    out += byte;
  }
  return out;
}

}  // namespace

CHECK_CASE(a_closed_window_ends_the_process_with_0) {
  // The steps are separated by spaces, and close comes last because it is what ends the program.
  Run run = Start(L"", {{"TAVELO_ENGINE_SCRIPT", "geometry resize activate dpichanged fontchange claimsize close"}});
  CHECK(run.finished);
  CHECK_EQ(run.exitCode, DWORD(0));

  int width = 0, height = 0, console = 0;
  // The client area depends on the window's frame, so the size is read from the log and then used
  // to build the expected view line.
  CHECK(std::sscanf(run.Find("create_controller ").c_str(), "create_controller %d %d console %d", &width, &height,
                    &console) == 3);
  // The whole life of the program in one list. Find gives an empty string when the controller's
  // line is missing, and InOrder then fails on it unless the log has an empty line.
  std::vector<std::string> order = {
      "monitor_dpi 96",
      run.Find("create_controller "),
      "project assets data\\engine_assets icu data\\icudtl.dat app data\\app.so entrypoint (default) gpu 0 ui_thread 0",
      "app_main 0",
      "entry 0",
      "view " + std::to_string(width) + " " + std::to_string(height),
  };
  for (const auto& plugin : kPlugins) {
    order.push_back(std::string("registrar ") + plugin[0]);
    order.push_back(std::string("channel ") + plugin[0] + " " + plugin[1]);
  }
  // The window is still hidden at frame 1 and becomes visible in that frame's callback, so nobody
  // sees it before it has content. The close then goes through the window's own messages before
  // the controller is destroyed.
  for (const char* line :
       {"native_window", "next_frame_callback", "force_redraw", "frame 1 visible 0", "frame 1 callback visible 1",
        "call push_messaging_core initializeCore 1", "call push_messaging_core initializeApp 1", "frame 2 visible 1",
        "hook WM_DPICHANGED", "hook WM_FONTCHANGE", "reload_fonts", "hook WM_SIZE claimed", "script close",
        "hook WM_CLOSE", "hook WM_DESTROY", "destroy_controller toplevel 1"})
    order.push_back(line);
  for (const auto& plugin : kPlugins) order.push_back(std::string("release ") + plugin[0]);
  order.push_back("unload window_class_registered 0");
  if (!CHECK(run.InOrder(order))) run.Print();

  // Each plugin once; the controller destroyed once although BeforeDestroy runs twice.
  CHECK_EQ(run.Count("registrar "), size_t(8));
  CHECK_EQ(run.Count("destroy_controller"), size_t(1));
  // Shown once, by the first frame's callback; later frames do not show it again.
  CHECK(!run.Has("frame 2 callback visible 1"));
  // The plugin is registered, but nothing may be called on its channel during start-up.
  CHECK(!run.HasPrefix("call connectivity_watcher_plugin"));

  Geometry start = ReadGeometry(run, "geometry");
  CHECK_EQ(start.x, 10L);
  CHECK_EQ(start.y, 10L);
  CHECK_EQ(start.width, 1280L);
  CHECK_EQ(start.height, 720L);
  // The view was made at exactly the client area's size.
  CHECK_EQ(start.clientWidth, long(width));
  CHECK_EQ(start.clientHeight, long(height));
  // A deactivate line is expected too, although the script names only activate.
  for (const char* step : {"geometry", "resize", "deactivate", "activate", "dpichanged"}) {
    Geometry g = ReadGeometry(run, step);
    CHECK(g.ContentCoversClient());
    CHECK_EQ(g.focus, 1);
    CHECK_EQ(g.parent, 1);
  }
  Geometry resized = ReadGeometry(run, "resize");
  CHECK_EQ(resized.width, 900L);
  CHECK_EQ(resized.height, 600L);
  Geometry moved = ReadGeometry(run, "dpichanged");
  CHECK_EQ(moved.x, 100L);
  CHECK_EQ(moved.y, 120L);
  CHECK_EQ(moved.width, 1000L);
  CHECK_EQ(moved.height, 700L);
  // A size message the engine claimed never reached the window: the content kept its size.
  Geometry claimed = ReadGeometry(run, "claimsize");
  CHECK_EQ(claimed.width, 700L);
  // The claimed resize came right after the DPI change, so the content still has the client width
  // from that step.
  CHECK_EQ(claimed.contentWidth, moved.clientWidth);
  // Makes the check above mean something: if the client width had not changed, a content that did
  // follow the window would pass as well.
  CHECK(claimed.contentWidth != claimed.clientWidth);
}

// Each part is made to fail in turn. The program has to give up before a plugin is registered or a
// frame is asked for, and still clean up what it had created.
CHECK_CASE(no_engine_or_view_ends_the_process_with_1_unseen) {
  for (const char* part : {"engine", "view"}) {
    Run run = Start(L"", {{"TAVELO_ENGINE_FAIL", part}, {"TAVELO_ENGINE_SCRIPT", "close"}});
    CHECK(run.finished);
    CHECK_EQ(run.exitCode, DWORD(1));
    CHECK(run.Has(std::string(part) + " failed"));
    for (const char* never : {"registrar ", "native_window", "next_frame_callback", "force_redraw", "frame "})
      CHECK(!run.HasPrefix(never));
    // Checked by itself so that a missing line is reported as such; in the list below it would
    // only be an empty string.
    CHECK(run.HasPrefix("destroy_controller"));
    CHECK(run.InOrder(
        {std::string(part) + " failed", run.Find("destroy_controller"), "unload window_class_registered 0"}));
  }
}

// Wine takes the display's DPI from LogPixels when a process starts.
CHECK_CASE(window_is_scaled_by_the_monitor_dpi) {
  // The origin (10, 10) and the size 1280 x 720, each scaled (the origin's
  // two coordinates apart: window_tests' opens_at_its_origin_with_its_size).
  struct Row {
    DWORD dpi;
    long x, y, width, height;
  };
  // The scale is the DPI over 96, and fractions are dropped. At 120 it is 1.25: 10 becomes 12.5
  // and then 12, and 1280 x 720 becomes 1600 x 900. At 144 it is 1.5, which gives 15 and 1920 x
  // 1080.
  const Row rows[] = {{96, 10, 10, 1280, 720}, {120, 12, 12, 1600, 900}, {144, 15, 15, 1920, 1080}};
  for (const Row& row : rows) {
    SetLogPixels(row.dpi);
    Run run = Start(L"", {{"TAVELO_ENGINE_SCRIPT", "geometry close"}});
    CHECK_EQ(run.exitCode, DWORD(0));
    CHECK(run.Has("monitor_dpi " + std::to_string(row.dpi)));
    Geometry g = ReadGeometry(run, "geometry");
    CHECK_EQ(g.x, row.x);
    CHECK_EQ(g.y, row.y);
    CHECK_EQ(g.width, row.width);
    CHECK_EQ(g.height, row.height);
    CHECK(run.Has("view " + std::to_string(g.clientWidth) + " " + std::to_string(g.clientHeight)));
  }
  // The setting stays in the registry, and other cases expect the window at 96.
  SetLogPixels(96);
}

CHECK_CASE(arguments_reach_the_application_as_utf8) {
  struct Row {
    std::wstring commandLine;
    std::vector<std::string> expected;
  };
  // In the last row é becomes the two bytes c3 a9. The lone surrogate has no UTF-8 form and
  // arrives as an empty argument, which still holds its place, so "last" keeps index 2.
  const Row rows[] = {
      {L"", {}},
      {L"first \"with space\"", {"first", "with space"}},
      {L"\"\" x", {"", "x"}},
      {L"caf\u00e9 \xD800 last", {"caf\xc3\xa9", "", "last"}},
  };
  for (const Row& row : rows) {
    Run run = Start(row.commandLine, {{"TAVELO_ENGINE_SCRIPT", "close"}});
    CHECK_EQ(run.exitCode, DWORD(0));
    // The count comes first and then each argument with its index: for the row "" x these are
    // app_main 2, app_argument 0 - and app_argument 1 78.
    std::vector<std::string> expected = {"app_main " + std::to_string(row.expected.size())};
    for (size_t i = 0; i < row.expected.size(); ++i)
      expected.push_back("app_argument " + std::to_string(i) + " " + Hex(row.expected[i]));
    CHECK(run.InOrder(expected));
    // Indices start at 0, so the count is the first index that must not appear.
    CHECK(!run.HasPrefix("app_argument " + std::to_string(row.expected.size())));
  }
}

// With no console of the parent's to attach to, a console is made only under a
// debugger. Wine gives a console program started from a shell a console of
// its own, so these cases start the program from a copy of this driver that
// runs without one.
CHECK_CASE(console_is_attached_from_a_parent_console) {
  // The console Wine gives a program started from a shell is not one that a
  // child can attach to; a console of the driver's own is.
  FreeConsole();
  // A process can have only one console, so this works only after the old one has been let go.
  CHECK(AllocConsole());
  Run run = Start(L"", {{"TAVELO_ENGINE_SCRIPT", "close"}});
  CHECK_EQ(run.exitCode, DWORD(0));
  CHECK(run.Find("create_controller ").find("console 1") != std::string::npos);
  CHECK(!run.HasPrefix("resync_output_streams"));
  if (check::Failures()) run.Print();
}

CHECK_CASE(no_console_without_a_parent_one_unless_debugged) {
  FreeConsole();
  Run plain = Start(L"", {{"TAVELO_ENGINE_SCRIPT", "close"}});
  CHECK_EQ(plain.exitCode, DWORD(0));
  // The driver has just given up its console, so the program has none to attach to.
  CHECK(plain.Find("create_controller ").find("console 0") != std::string::npos);
  CHECK(!plain.HasPrefix("resync_output_streams"));

  // The same start with a debugger as the only difference, so the console found here is due to it.
  // The output streams are then tied to the new console, which the plain start must not do.
  Run debugged = Start(L"", {{"TAVELO_ENGINE_SCRIPT", "close"}}, Launch::Debugged);
  CHECK_EQ(debugged.exitCode, DWORD(0));
  CHECK(debugged.Has("resync_output_streams console 1"));
  CHECK(debugged.Find("create_controller ").find("console 1") != std::string::npos);
  if (check::Failures()) {
    plain.Print();
    debugged.Print();
  }
}

namespace {

// Stays null and 0 when the resource is not found.
struct Resource {
  const BYTE* data = nullptr;
  DWORD size = 0;
};

// The data is not copied: the pointer leads into the loaded module and is valid until FreeLibrary.
// LoadResource needs no release of its own.
Resource FindResourceData(HMODULE module, LPCWSTR name, LPCWSTR type) {
  HRSRC found = FindResourceW(module, name, type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(module, found);
  return {static_cast<const BYTE*>(LockResource(loaded)), SizeofResource(module, found)};
}

#pragma pack(push, 2)
// Packed to 2 bytes to match the layout in the file: an entry takes 14 bytes, and the first one
// starts at offset 6. With default packing it would be 16 bytes and start at offset 8, so every
// field would be read from the wrong place.
struct GroupIconEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bitCount;
  DWORD bytes;
  // The id of the RT_ICON resource that holds this entry's picture.
  WORD id;
};
struct GroupIcon {
  WORD reserved, type, count;
  // Declared with one entry, though as many follow as count says.
  GroupIconEntry entries[1];
};
#pragma pack(pop)

// PNG stores its numbers with the highest byte first: 00 00 01 00 gives 256. Each byte is widened
// before the shift, so the top one doesn't run into the sign bit of an int.
DWORD BigEndian(const BYTE* p) { return DWORD(p[0]) << 24 | DWORD(p[1]) << 16 | DWORD(p[2]) << 8 | p[3]; }

}  // namespace

CHECK_CASE(resources_read_back_from_the_executable) {
  // Loaded as data, so none of the program's code runs.
  HMODULE module =
      LoadLibraryExW(Executable().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  // With a null module FindResourceW would search the driver's own executable, and the checks
  // below would be about the wrong file.
  if (!CHECK(module != nullptr)) return;

  Resource manifest = FindResourceData(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  // The resource has no terminating zero, so its length has to be given.
  std::string text(reinterpret_cast<const char*>(manifest.data), manifest.size);
  for (const char* needle :
       {"<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>",
        "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2</dpiAwareness>",
        "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"})
    if (!CHECK(text.find(needle) != std::string::npos)) std::printf("    not in the manifest: %s\n", needle);
  size_t systems = 0;
  // Each search starts one past the last hit, or it would find the same element for ever. With the
  // id checked above, a count of 1 means that no other system is declared.
  for (size_t at = text.find("<supportedOS"); at != std::string::npos; at = text.find("<supportedOS", at + 1))
    ++systems;
  CHECK_EQ(systems, size_t(1));

  Resource group = FindResourceData(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
  if (CHECK(group.data != nullptr)) {
    auto* icon = reinterpret_cast<const GroupIcon*>(group.data);
    CHECK_EQ(icon->count, WORD(1));
    const GroupIconEntry& entry = icon->entries[0];
    CHECK_EQ(int(entry.width), 0);  // 0 stands for 256
    CHECK_EQ(int(entry.height), 0);
    CHECK_EQ(entry.bitCount, WORD(32));
    Resource image = FindResourceData(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
    // A PNG begins with an 8-byte signature and the IHDR chunk of 25 bytes (length 4, type 4, data
    // 13, checksum 4), 33 in all. The offsets read below, 12 to 25, lie within that.
    if (CHECK(image.size > 33)) {
      CHECK(std::memcmp(image.data, "\x89PNG\r\n\x1a\n", 8) == 0);
      CHECK(std::memcmp(image.data + 12, "IHDR", 4) == 0);
      CHECK_EQ(BigEndian(image.data + 16), DWORD(256));
      CHECK_EQ(BigEndian(image.data + 20), DWORD(256));
      CHECK_EQ(int(image.data[24]), 8);  // bits per channel
      CHECK_EQ(int(image.data[25]), 6);  // RGBA: 32 bits a pixel
    }
  }
  // Only now, as the manifest, group and image pointers all lead into the module. The version data
  // below is read by path and doesn't need it.
  FreeLibrary(module);

  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(Executable().c_str(), &handle);
  std::vector<BYTE> info(size);
  // Without version data the size is 0; the test for it comes first, so nothing is read into an
  // empty buffer.
  if (!CHECK(size > 0 && GetFileVersionInfoW(Executable().c_str(), 0, size, info.data()))) return;
  // VerQueryValueW sets this to a place inside info, so info has to outlive it, as it does the
  // strings further down.
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (CHECK(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length))) {
    // Two 16-bit numbers to a word: 0x00010000 is 1.0 and 0x00000001 is 0.1, together version
    // 1.0.0.1.
    CHECK_EQ(fixed->dwFileVersionMS, DWORD(0x00010000));
    CHECK_EQ(fixed->dwFileVersionLS, DWORD(0x00000001));
    CHECK_EQ(fixed->dwProductVersionMS, DWORD(0x00010000));
    CHECK_EQ(fixed->dwProductVersionLS, DWORD(0x00000001));
    CHECK_EQ(fixed->dwFileType, DWORD(VFT_APP));
  }
  WORD* translation = nullptr;
  if (CHECK(
          VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation), &length) &&
          length >= 4)) {
    // US English and code page 1252. The two numbers in hex form the 040904e4 in the string paths
    // below, so a change here has to be made there too.
    CHECK_EQ(translation[0], WORD(0x0409));
    CHECK_EQ(translation[1], WORD(0x04e4));
  }
  const wchar_t* const strings[][2] = {
      {L"CompanyName", L"Brevantis Solutions"},
      {L"FileDescription", L"Tavelo Chat"},
      {L"FileVersion", L"1.0.0+1"},
      {L"InternalName", L"tavelo_chat"},
      {L"OriginalFilename", L"tavelo_chat.exe"},
      {L"ProductName", L"Tavelo Chat"},
      {L"ProductVersion", L"1.0.0+1"},
  };
  for (const auto& pair : strings) {
    wchar_t* value = nullptr;
    std::wstring path = std::wstring(L"\\StringFileInfo\\040904e4\\") + pair[0];
    bool found = VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length);
    if (!CHECK(found && value && std::wcscmp(value, pair[1]) == 0)) std::printf("    version string %ls\n", pair[0]);
  }
  // The text itself is left open; it only has to be there and not be empty.
  wchar_t* legal = nullptr;
  CHECK(VerQueryValueW(info.data(), L"\\StringFileInfo\\040904e4\\LegalCopyright", reinterpret_cast<void**>(&legal),
                       &length) &&
        legal && *legal);
}

int main(int argc, char** argv) { return check::Main(argc, argv); }
