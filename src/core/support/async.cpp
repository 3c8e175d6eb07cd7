#include "support/async.h"

#include "support/failure.h"
#include "support/log.h"

namespace {
QCoro::Task<> logEscapingFailure(QCoro::Task<> task, QString what) {
  try {
    co_await std::move(task);
  } catch (...) {
    logLine(QStringLiteral("❌ Unhandled failure in ") + what + QStringLiteral(": ") + currentFailureText());
  }
}
}  // namespace

void startDetached(QCoro::Task<> task, const QString& what) {
  // The returned task is dropped on purpose: the coroutine runs on by itself.
  (void)logEscapingFailure(std::move(task), what);
}
