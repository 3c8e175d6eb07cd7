/*
 * Runs an external program on the event loop: the coroutine suspends until the process has started
 * or failed to, then until it ends or the timeout passes. The timeout counts from the moment the
 * program runs, not from the call. Both output channels are read in one go after that.
 */
#include "platform/process_runner.h"

#include <qcoro/qcorosignal.h>
#include <QProcess>

#include "platform/deleted_later.h"
#include "platform/process_start.h"

namespace platform {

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
  // A killed process still needs a moment to end; the bounded wait lets its exit state and last
  // output arrive.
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
