#include "support/log.h"

#include <cstdio>

namespace {
LogSink& currentSink() {
  static LogSink sink;
  return sink;
}
}  // namespace

void logLine(const QString& line) {
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (const LogSink& sink = currentSink()) sink(line);
}

void setLogSink(LogSink sink) { currentSink() = std::move(sink); }
