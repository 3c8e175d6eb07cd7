#pragma once

#include <QList>

#include "platform/process_runner.h"

// Records the programs it is asked to run and answers with `result`.
class FakeProcessRunner : public platform::ProcessRunner {
 public:
  struct Call {
    QString program;
    QStringList arguments;
  };
  platform::ProcessResult result{true, true, 0, {}, {}};
  QList<Call> calls;

  QCoro::Task<platform::ProcessResult> run(QString program, QStringList arguments, std::chrono::milliseconds) override {
    calls.append({program, arguments});
    platform::ProcessResult copy = result;  // a member named in co_return would be moved out
    co_return copy;
  }
};
