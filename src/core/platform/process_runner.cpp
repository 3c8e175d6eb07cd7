#include "platform/process_runner.h"

#include <coroutine>

#include <qcoro/qcorosignal.h>
#include <QProcess>

#include "platform/deleted_later.h"

namespace platform {
namespace {

// Resumes once the process runs or has failed to start; a wait for `started`
// alone would hang on a program that cannot be started.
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

}  // namespace

QCoro::Task<ProcessResult> QProcessRunner::run(QString program, QStringList arguments,
                                               std::chrono::milliseconds timeout) {
  const DeletedLater<QProcess> process(new QProcess);
  ProcessResult result;
  process->start(program, arguments, QIODevice::ReadOnly);
  ProcessStart start{process.get(), {}, {}};
  result.started = co_await start;
  if (!result.started) {
    result.errorOutput = process->errorString();
    co_return result;
  }
  const bool ended = (co_await qCoro(process.get(), &QProcess::finished, timeout)).has_value();
  if (!ended) {
    process->kill();
    co_await qCoro(process.get(), &QProcess::finished, std::chrono::seconds(5));
  }
  result.finished = ended && process->exitStatus() == QProcess::NormalExit;
  result.exitCode = process->exitCode();
  result.output = QString::fromUtf8(process->readAllStandardOutput());
  result.errorOutput = QString::fromUtf8(process->readAllStandardError());
  co_return result;
}

}  // namespace platform
