// The process's command line as UTF-8 texts for the application's entry point.
#ifndef TAVELO_WINDOWS_COMMAND_LINE_H
#define TAVELO_WINDOWS_COMMAND_LINE_H

#include <string>
#include <vector>

// The arguments without the program path; one entry per argument, an
// unconvertible one as an empty text.
std::vector<std::string> CommandLineArgumentsUtf8();
// A NUL-terminated UTF-16 text (or null) as UTF-8; invalid UTF-16, such as an
// unpaired surrogate, gives the empty text.
std::string Utf16ToUtf8(const wchar_t* text);

#endif  // TAVELO_WINDOWS_COMMAND_LINE_H
