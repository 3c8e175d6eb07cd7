/*
 * Fetches an address over HTTP straight into a file, without holding the whole body in memory.
 * fetchToFile() writes data as it arrives, watches for silence, and decides the outcome once the
 * reply has ended. QSaveFile keeps the bytes in a temporary file until the commit, so a failed
 * transfer leaves nothing half-written at the target path. downloadFileToTemp() wraps this with a
 * cleaned name and a path from the private temporary folder.
 */
#include "files/file_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSaveFile>

#include "files/download_names.h"
#include "files/private_temp_folder.h"
#include "files/save_file.h"
#include "support/async.h"
#include "support/clock.h"
#include "support/http.h"
#include "support/log.h"

namespace file_download {
namespace {

// How much of an answer may wait in memory before it is written out.
constexpr qint64 kChunk = 256 * 1024;

}  // namespace

// The parameters are taken by value because the coroutine outlives the call: references could
// dangle once it suspends. Stalls and write errors both end the reply through abort(), and the
// flags they leave say afterwards which it was.
QCoro::Task<Outcome> fetchToFile(QUrl url, QString path, std::optional<std::chrono::milliseconds> quietLimit) {
  QNetworkRequest request(url);
  QNetworkReply* reply = httpClient().get(request);
  // 4 * 256 KiB, so about 1 MiB waits at most. Once the buffer is full the reply stops reading
  // from the network, so drain() must empty it even for answers that are not kept.
  reply->setReadBufferSize(4 * kChunk);
  QSaveFile file(path);
  bool opened = false;
  qint64 written = 0;
  QString writeError;
  bool stalled = false;
  Clock::TimerId stallTimer = 0;
  bool stallTimerSet = false;

  // Restarts the silence limit, which bounds the gap between arrivals and not the whole transfer.
  // A large file may take any time as long as data keeps coming.
  const auto rearm = [&] {
    if (!quietLimit) return;
    if (stallTimerSet) Clock::current().cancel(stallTimer);
    QPointer<QNetworkReply> guard(reply);
    stallTimer = Clock::current().callAfter(*quietLimit, [guard, &stalled] {
      // The reply may have ended or been deleted before the timer fires; then there is nothing to
      // abort.
      if (!guard || !guard->isRunning()) return;
      stalled = true;
      guard->abort();
    });
    stallTimerSet = true;
  };
  // Writes out what has arrived; only a 200 answer opens the file, any other
  // body is read and dropped.
  const auto drain = [&] {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The status reads as 0 while no answer has come, which lands here too. After a write error
    // the rest is dropped as well, and isOpen() is asked first because abort() closes the reply.
    if (status != 200 || !writeError.isEmpty()) {
      if (reply->isOpen() && reply->bytesAvailable() > 0) reply->skip(reply->bytesAvailable());
      return;
    }
    if (!opened) {
      if (!file.open(QIODevice::WriteOnly)) {
        writeError = file.errorString();
        reply->abort();
        return;
      }
      opened = true;
    }
    while (reply->bytesAvailable() > 0) {
      const QByteArray chunk = reply->read(kChunk);
      written += chunk.size();
      if (!save_file::writeAll(file, chunk)) {
        writeError = save_file::failureReason(file);
        reply->abort();
        return;
      }
    }
  };
  const QMetaObject::Connection reading = QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
    rearm();
    drain();
  });
  // The first arming comes before any data, so the limit also covers connecting and waiting for
  // the answer to begin.
  rearm();
  // A reply that has already ended will not emit finished again, and awaiting it would hang.
  if (reply->isRunning()) {
    NextEmission finished{reply, &QNetworkReply::finished};
    co_await finished;
  }
  // The handler and the timer hold references to locals of this coroutine, so both must be gone
  // before it returns.
  QObject::disconnect(reading);
  if (stallTimerSet) Clock::current().cancel(stallTimer);
  // Takes what arrived after the last readyRead, and opens the file for a 200 answer with an empty
  // body. It can still set writeError, so it must run before the outcome is worked out.
  drain();

  Outcome outcome;
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  if (status.isValid()) outcome.status = status.toInt();
  const QNetworkReply::NetworkError networkError = reply->error();
  const QString networkErrorText = reply->errorString();
  // A connection that closes early can look like the end of the answer; the
  // length the answer announced tells them apart.
  const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
  // With a Content-Encoding the announced length is that of the compressed body, while `written`
  // counts decoded bytes, so the two are not compared. Without an announced length there is
  // nothing to check against.
  const bool cutShort =
      announced.isValid() && announced.toLongLong() != written && reply->rawHeader("Content-Encoding").isEmpty();
  reply->deleteLater();

  // The order matters: a stall and a write error both abort the reply, which also leaves a network
  // error, so their own reasons are tested first. `kind` is set just for Refused and Saved; the
  // other branches fill in `error`. The seconds are whole: a limit of 1500 ms is reported as 1 s.
  if (stalled) {
    outcome.error = QStringLiteral("TimeoutException: no data for ") + QString::number(quietLimit->count() / 1000) +
                    QStringLiteral(" s");
  } else if (!writeError.isEmpty()) {
    outcome.error = writeError;
  } else if (!status.isValid()) {
    outcome.error = networkErrorText;
  } else if (outcome.status != 200) {
    outcome.kind = Outcome::Kind::Refused;
  } else if (networkError != QNetworkReply::NoError) {
    outcome.error = networkErrorText;
  } else if (cutShort) {
    outcome.error = QStringLiteral("the transfer broke off after ") + QString::number(written) +
                    QStringLiteral(" of ") + QString::number(announced.toLongLong()) + QStringLiteral(" bytes");
  } else {
    if (!opened && !file.open(QIODevice::WriteOnly)) {
      outcome.error = file.errorString();
    } else if (!save_file::commitFlushed(file)) {
      outcome.error = save_file::failureReason(file);
    } else {
      outcome.kind = Outcome::Kind::Saved;
    }
  }
  if (outcome.kind != Outcome::Kind::Saved && opened) file.cancelWriting();
  co_return outcome;
}

QUrl temporaryFetchAddress(const QString& address) {
  QUrl url(address);
  if (url.scheme() == QLatin1String("http")) url.setScheme(QStringLiteral("https"));
  return url;
}

QCoro::Task<std::optional<QString>> downloadFileToTemp(QString address, QString fileName) {
  QString name = download_names::lastComponent(fileName);
  if (name.isEmpty()) name = download_names::shareFileName(std::nullopt, Clock::current().now().toMSecsSinceEpoch());
  const std::optional<QString> path = PrivateTempFolder::instance().pathFor(name);
  if (!path) {
    logLine(QStringLiteral("Download error: the private temporary folder cannot be made"));
    co_return std::nullopt;
  }
  const Outcome outcome = co_await fetchToFile(temporaryFetchAddress(address), *path);
  if (outcome.kind == Outcome::Kind::Saved) co_return path;
  if (outcome.kind == Outcome::Kind::Failed) logLine(QStringLiteral("Download error: ") + outcome.error);
  // The path is given back when no file was saved; on success it is returned to the caller without
  // being released.
  PrivateTempFolder::instance().release(*path);
  co_return std::nullopt;
}

}  // namespace file_download
