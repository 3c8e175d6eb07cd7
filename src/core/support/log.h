#pragma once

#include <functional>

#include <QString>

// The longest line written whole; a longer one (an answer of megabytes, say)
// is cut there and ends with its full length, so one line cannot flood the log.
constexpr qsizetype kLongestLogLine = 2000;

// The one logging function: writes the line as given to standard output.
void logLine(const QString& line);

// Tests listen to the log through a sink; lines still reach standard output.
using LogSink = std::function<void(const QString& line)>;
void setLogSink(LogSink sink);
