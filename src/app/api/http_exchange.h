#pragma once

#include <chrono>
#include <optional>

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

class QNetworkReply;

// What came back for one HTTP request.
struct HttpAnswer {
  std::optional<int> status;  // none when no HTTP answer arrived at all
  QString body;               // decoded by the answer's character set
  QString networkError;       // why no answer arrived
  bool timedOut = false;

  bool answered() const { return status.has_value(); }
};

// Waits for `reply` (which it frees) and reads its answer. An answer's body is
// read in the character set its content type names; "application/json"
// without one is UTF-8, anything else without one Latin-1. With a limit, a
// reply still running after it on the current Clock is aborted.
QCoro::Task<HttpAnswer> awaitAnswer(QNetworkReply* reply,
                                    std::optional<std::chrono::milliseconds> limit = std::nullopt);
