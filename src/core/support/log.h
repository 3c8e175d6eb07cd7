#pragma once

#include <functional>

#include <QString>

// The one logging function: writes the line as given to standard output.
void logLine(const QString& line);

// Tests listen to the log through a sink; lines still reach standard output.
using LogSink = std::function<void(const QString& line)>;
void setLogSink(LogSink sink);
