#pragma once

#include <QStringList>

// Records every log line written while it lives, for asserting exact lines in order.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const QStringList& lines() const { return m_lines; }
  void clear() { m_lines.clear(); }
  bool contains(const QString& line) const { return m_lines.contains(line); }
  // Whether some line contains `fragment`.
  bool anyContains(const QString& fragment) const;
  // Whether `expected` appears in this order (other lines may stand between).
  bool containsInOrder(const QStringList& expected) const;

 private:
  QStringList m_lines;
};
