/*
 * Writes each line as UTF-8 to standard output, then hands the same, possibly cut, line to the
 * sink if one is set.
 */
#include "support/log.h"

#include <cstdio>

namespace {
LogSink& currentSink() {
  static LogSink sink;
  return sink;
}

QString cutToLength(const QString& line) {
  if (line.size() <= kLongestLogLine) return line;
  // Lengths count UTF-16 units: a line of 2500 keeps 2000 and ends with "… (2500 characters)".
  return line.left(kLongestLogLine) + QStringLiteral("… (") + QString::number(line.size()) +
         QStringLiteral(" characters)");
}
}  // namespace

void logLine(const QString& whole) {
  const QString line = cutToLength(whole);
  const QByteArray bytes = line.toUtf8();
  std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  if (const LogSink& sink = currentSink()) sink(line);
}

void setLogSink(LogSink sink) { currentSink() = std::move(sink); }
