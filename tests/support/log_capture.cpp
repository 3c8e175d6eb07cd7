/*
 * Puts itself in as the log sink, collects each line it is handed, and leaves an empty sink
 * behind, not an earlier one.
 */
#include "support/log_capture.h"

#include "support/log.h"

LogCapture::LogCapture() {
  setLogSink([this](const QString& line) { m_lines.append(line); });
}

LogCapture::~LogCapture() { setLogSink({}); }

bool LogCapture::anyContains(const QString& fragment) const {
  for (const QString& line : m_lines)
    if (line.contains(fragment)) return true;
  return false;
}

bool LogCapture::containsInOrder(const QStringList& expected) const {
  // Counts the expected lines matched so far: for A, B the log A, X, B reaches 2 and passes, while
  // B, A stops at 1.
  qsizetype next = 0;
  for (const QString& line : m_lines) {
    if (next < expected.size() && line == expected[next]) ++next;
  }
  return next == expected.size();
}
