#pragma once

#include <chrono>
#include <optional>

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QString>

class QNetworkReply;

// What came back for one HTTP request.
struct HttpAnswer {
  std::optional<int> status;  // none when no HTTP answer arrived at all
  QString body;               // decoded by the answer's character set
  QByteArray utf8Body;        // the same body as it came, when that is UTF-8; else empty
  QString networkError;       // why no answer arrived
  bool timedOut = false;
  bool insecure = false;  // no secure connection could be made (a refused certificate, a failed handshake)
  bool tooLarge = false;  // the answer went past kLargestAnswer and was cut off

  bool answered() const { return status.has_value(); }
};

// An answer body read in the character set `contentType` names; "application/json"
// without one is UTF-8, anything else without one (or with an unknown one) Latin-1.
QString decodeAnswerBody(const QByteArray& bytes, const QString& contentType);
// Whether a body of `contentType` is UTF-8 by the same rules.
bool isUtf8AnswerBody(const QString& contentType);

// The largest answer read: far above any page of records the service sends,
// so that a larger one is not an answer to read (files are downloaded apart).
constexpr qint64 kLargestAnswer = 64 * 1024 * 1024;

// Waits for `reply` (which it frees) and reads its answer. With a limit, a
// reply still running after it on the current Clock is aborted; so is one
// whose answer grows past `largest` bytes.
QCoro::Task<HttpAnswer> awaitAnswer(QNetworkReply* reply, std::optional<std::chrono::milliseconds> limit = std::nullopt,
                                    qint64 largest = kLargestAnswer);

// Raises a NetworkFailure when no HTTP answer arrived: of the kind TimedOut
// when its time limit stopped the transfer, Insecure when no secure connection
// could be made, else Offline; an answer cut off for its size raises a failure
// that says so.
void requireAnswered(const HttpAnswer& answer);
