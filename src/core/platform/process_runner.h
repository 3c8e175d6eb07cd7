#pragma once

#include <chrono>

#include <qcoro/qcorotask.h>
#include <QString>
#include <QStringList>

namespace platform {

// How a program run ended, with what it wrote.
struct ProcessResult {
  bool started = false;   // false: the program could not be started at all
  bool finished = false;  // false: it was stopped when its time ran out, or crashed
  int exitCode = -1;
  QString output;
  QString errorOutput;  // what it wrote to standard error, or why it did not start
};

// Runs external programs (system queries) with their output captured.
class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  virtual QCoro::Task<ProcessResult> run(QString program, QStringList arguments, std::chrono::milliseconds timeout) = 0;
};

// Runs programs with QProcess, waiting on the event loop.
class QProcessRunner : public ProcessRunner {
 public:
  QCoro::Task<ProcessResult> run(QString program, QStringList arguments, std::chrono::milliseconds timeout) override;
};

}  // namespace platform
