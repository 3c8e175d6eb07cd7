/*
 * Waits for one network reply, turns it into an HttpAnswer and lets callers raise what went wrong.
 * awaitAnswer sets up an optional timer and a size watch, suspends until the reply finishes,
 * removes both, then fills the answer by outcome: cut off for size, answered with a status, or
 * failed. Bodies are decoded by their content type, and requireAnswered turns the unanswered
 * outcomes into exceptions.
 */
#include "api/http_exchange.h"

#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QStringDecoder>

#include "support/async.h"
#include "support/clock.h"
#include "support/failure.h"

namespace {

// The character set `contentType` names; none when it names none.
std::optional<QString> namedCharset(const QString& contentType) {
  // A quote, a semicolon or white space ends the name, so charset="utf-8" and charset=utf-8; both
  // give utf-8.
  static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                 QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch match = charsetPattern.match(contentType);
  if (!match.hasMatch()) return std::nullopt;
  return match.captured(1);
}

bool isJsonWithoutCharset(const QString& contentType) {
  return contentType.trimmed().startsWith(QLatin1String("application/json"), Qt::CaseInsensitive);
}

}  // namespace

bool isUtf8AnswerBody(const QString& contentType) {
  const std::optional<QString> charset = namedCharset(contentType);
  if (!charset) return isJsonWithoutCharset(contentType);
  // A name Qt does not know gives no encoding, which compares unequal, so such a body does not
  // count as UTF-8.
  return QStringDecoder::encodingForName(charset->toLatin1().constData()) == QStringConverter::Utf8;
}

QString decodeAnswerBody(const QByteArray& bytes, const QString& contentType) {
  if (const std::optional<QString> charset = namedCharset(contentType)) {
    QStringDecoder decoder(charset->toLatin1().constData());
    if (decoder.isValid()) return decoder.decode(bytes);
    return QString::fromLatin1(bytes);
  }
  if (isJsonWithoutCharset(contentType)) return QString::fromUtf8(bytes);
  return QString::fromLatin1(bytes);
}

QCoro::Task<HttpAnswer> awaitAnswer(QNetworkReply* reply, std::optional<std::chrono::milliseconds> limit,
                                    qint64 largest) {
  // Turns null if the reply is destroyed before the timer fires, so the callback then touches
  // nothing.
  QPointer<QNetworkReply> guard(reply);
  bool abortedByLimit = false;
  std::optional<Clock::TimerId> timer;
  if (limit) {
    timer = Clock::current().callAfter(*limit, [guard, &abortedByLimit] {
      if (guard && guard->isRunning()) {
        abortedByLimit = true;
        guard->abort();
      }
    });
  }
  bool abortedBySize = false;
  const QMetaObject::Connection sizeWatch = QObject::connect(
      reply, &QNetworkReply::downloadProgress, reply, [reply, largest, &abortedBySize](qint64 received, qint64 total) {
        // The total is -1 while the length is unknown, so the received count is tested too; a
        // declared length over the limit stops the transfer early.
        if (received > largest || total > largest) {
          abortedBySize = true;
          reply->abort();
        }
      });
  // A reply that has already finished does not emit finished again, so waiting for it would never
  // end.
  if (reply->isRunning()) {
    NextEmission finished{reply, &QNetworkReply::finished};
    co_await finished;
  }
  // Both callbacks refer to locals of this coroutine, so they are removed before it ends.
  QObject::disconnect(sizeWatch);
  if (timer) Clock::current().cancel(*timer);

  HttpAnswer answer;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Tested before the status, since an aborted reply may already carry one and its partial body
  // must not pass as an answer.
  if (abortedBySize) {
    answer.tooLarge = true;
    answer.networkError =
        QStringLiteral("the answer is larger than ") + QString::number(largest) + QStringLiteral(" bytes");
  } else if (status.isValid() && !abortedByLimit) {
    // Any status counts as an answer, so a 404 or 500 arrives here with its body.
    answer.status = status.toInt();
    const QByteArray bytes = reply->readAll();
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    answer.body = decodeAnswerBody(bytes, contentType);
    if (isUtf8AnswerBody(contentType)) answer.utf8Body = bytes;
  } else {
    // Cancelled without an abort of ours: the client's transfer limit ran out.
    const bool stalled =
        reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError;
    answer.timedOut = abortedByLimit || stalled;
    answer.insecure = reply->error() == QNetworkReply::SslHandshakeFailedError;
    answer.networkError = answer.timedOut ? QStringLiteral("the request timed out") : reply->errorString();
  }
  reply->deleteLater();
  co_return answer;
}

void requireAnswered(const HttpAnswer& answer) {
  // An answer cut off for size has no status, so without this earlier test it would be raised as
  // Offline.
  if (answer.tooLarge)
    throw MessageException(QStringLiteral("The answer was too large to read (") + answer.networkError +
                           QLatin1Char(')'));
  if (answer.answered()) return;
  const FailureKind kind = answer.timedOut   ? FailureKind::TimedOut
                           : answer.insecure ? FailureKind::Insecure
                                             : FailureKind::Offline;
  throw NetworkFailure(answer.networkError, kind);
}
