/*
 * Streams a remote file into a private folder of this process and later deletes it again. All work
 * hangs on one static temporary folder: each download makes a numbered subfolder in it, writes the
 * body there as it arrives and hands back the path, or removes the subfolder and gives none. The
 * caller passes that path to remove once the file is no longer needed.
 */
#include "chat/forward/forward_temp_files.h"

#include <memory>

#include <qcoro/qcoronetworkreply.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTemporaryDir>
#include <QUrl>

#include "support/http.h"
#include "support/log.h"

namespace {

QTemporaryDir& processFolder() {
  // QTemporaryDir makes the folder for its owner alone (mode 0700) and, as a
  // static, removes it with its contents at the end of the process.
  static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tavelo_chat-XXXXXX"));
  return folder;
}

// Cuts at the last slash of either kind: "a/b\c.txt" has its last one at index 3 and gives
// "c.txt". With none, cut is -1 and the whole name stays; "a/" gives "".
QString lastComponent(const QString& name) {
  const qsizetype cut = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
  return name.mid(cut + 1);
}

// A new subfolder of the process's folder, "" when it cannot be made.
QString newSubfolder() {
  // The counter only grows, so a number is not used twice even after its subfolder was removed.
  // mkdir fails on an existing name, and the loop then tries the next one.
  static int next = 0;
  const QString root = ForwardTempFiles::folder();
  if (root.isEmpty()) return {};
  QDir dir(root);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const QString name = QString::number(++next);
    if (dir.mkdir(name, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
      return dir.filePath(name);
  }
  return {};
}

}  // namespace

QString ForwardTempFiles::folder() {
  QTemporaryDir& dir = processFolder();
  return dir.isValid() ? dir.path() : QString();
}

QCoro::Task<std::optional<QString>> ForwardTempFiles::downloadFileToTemp(QString url, QString fileName) {
  QUrl address(url);
  if (address.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
    address.setScheme(QStringLiteral("https"));
  const QString name = lastComponent(fileName);
  // "." and ".." would name the subfolder itself or its parent, not a file in it.
  if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
    logLine(QStringLiteral("Download error: no file name to write"));
    co_return std::nullopt;
  }
  const QString subfolder = newSubfolder();
  if (subfolder.isEmpty()) {
    logLine(QStringLiteral("Download error: the temporary folder cannot be made"));
    co_return std::nullopt;
  }
  const QString path = QDir(subfolder).filePath(name);
  // Shared between this coroutine and the readyRead handler, so the file lives as long as either
  // still holds it.
  auto file = std::make_shared<QFile>(path);
  if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    logLine(QStringLiteral("Download error: ") + file->errorString());
    QDir(subfolder).removeRecursively();
    co_return std::nullopt;
  }
  file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);

  QPointer<QNetworkReply> reply = httpClient().get(QNetworkRequest(address));
  auto writeFailed = std::make_shared<bool>(false);
  // The body goes to the file as it arrives; a large file is never held whole.
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, file, writeFailed] {
    if (*writeFailed || !reply) return;
    const QByteArray chunk = reply->readAll();
    if (file->write(chunk) != chunk.size()) {
      *writeFailed = true;
      reply->abort();
    }
  });
  if (reply->isRunning()) co_await qCoro(reply.data()).waitForFinished();
  // The reply can be destroyed during the wait; the QPointer is then null and the partial file
  // goes.
  if (!reply) {
    file->close();
    QDir(subfolder).removeRecursively();
    co_return std::nullopt;
  }
  const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // Bytes that arrived after the last readyRead call are still in the reply's buffer.
  if (!*writeFailed && reply->bytesAvailable() > 0) {
    const QByteArray rest = reply->readAll();
    if (file->write(rest) != rest.size()) *writeFailed = true;
  }
  const QString networkError = reply->errorString();
  reply->deleteLater();
  // QFile buffers its writes, so a full disk may show only here; close would not report it.
  const bool flushed = file->flush();
  file->close();

  if (*writeFailed || !flushed) {
    logLine(QStringLiteral("Download error: ") + file->errorString());
  } else if (!status.isValid()) {
    logLine(QStringLiteral("Download error: ") + networkError);
  } else if (status.toInt() == 200) {
    co_return path;
  }
  QDir(subfolder).removeRecursively();
  co_return std::nullopt;
}

void ForwardTempFiles::remove(const QString& path) {
  const QString root = folder();
  if (root.isEmpty() || path.isEmpty()) return;
  // A file at "<root>/3/a.pdf" gives "<root>/3", whose parent is the root. A file directly in the
  // root gives the root itself, whose parent differs, so nothing is deleted.
  const QString subfolder = QFileInfo(path).absolutePath();
  // Only ever a subfolder of the process's own folder: nothing else is deleted.
  if (QFileInfo(subfolder).absolutePath() != QFileInfo(root).absoluteFilePath()) return;
  QDir(subfolder).removeRecursively();
}
