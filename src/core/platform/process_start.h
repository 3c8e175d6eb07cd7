#pragma once

#include <coroutine>

#include <QObject>
#include <QProcess>

namespace platform {

// Resumes once the process runs or has failed to start; a wait for `started`
// alone would hang on a program that cannot be started. Yields whether it runs.
struct ProcessStart {
  QProcess* process;
  QMetaObject::Connection started;
  QMetaObject::Connection failed;

  bool await_ready() const noexcept { return process->state() != QProcess::Starting; }
  void await_suspend(std::coroutine_handle<> waiting) {
    auto resume = [this, waiting] {
      QObject::disconnect(started);
      QObject::disconnect(failed);
      waiting.resume();
    };
    started = QObject::connect(process, &QProcess::started, resume);
    failed = QObject::connect(process, &QProcess::errorOccurred, resume);
  }
  bool await_resume() const noexcept { return process->state() == QProcess::Running; }
};

}  // namespace platform
