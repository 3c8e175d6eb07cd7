/*
 * Splits the process's command line with the shell's parser and converts each argument to UTF-8.
 */
#include "command_line.h"

#include <windows.h>

#include <shellapi.h>

std::vector<std::string> CommandLineArgumentsUtf8() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return {};
  std::vector<std::string> result;
  for (int i = 1; i < count; ++i) result.push_back(Utf16ToUtf8(arguments[i]));
  // The array and its strings are one block, released after the texts are copied.
  LocalFree(arguments);
  return result;
}

std::string Utf16ToUtf8(const wchar_t* text) {
  if (!text) return {};
  int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
  // The size counts the final NUL: "ab" gives 3, empty text 1, a failure 0.
  if (size <= 1) return {};
  std::string result(static_cast<size_t>(size - 1), '\0');
  int converted = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(wcslen(text)),
                                      result.data(), size - 1, nullptr, nullptr);
  if (converted == 0) return {};
  return result;
}
