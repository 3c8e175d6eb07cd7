#include "files/save_file.h"

#include <cerrno>
#include <cstring>

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

namespace save_file {
namespace {

// Qt's words when a device has no reason of its own to give.
QString unnamedFailure() { return QFile().errorString(); }

bool named(const QString& reason) { return !reason.isEmpty() && reason != unnamedFailure(); }

}  // namespace

bool writeAll(QSaveFile& file, const QByteArray& bytes) {
  // Only this write's refusal may speak for it in failureReason().
  errno = 0;
  for (qint64 written = 0; written < bytes.size();) {
    const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
    if (step <= 0) return false;
    written += step;
  }
  return true;
}

bool commitFlushed(QSaveFile& file) {
  errno = 0;
  return file.flush() && file.commit();
}

QString failureReason(QSaveFile& file) {
  const int refusal = errno;
  if (const QString reason = file.errorString(); named(reason)) return reason;
  // A short flush: what is left of the buffer goes to the system once more,
  // which now refuses it with its reason. The file is given up anyway.
  errno = 0;
  file.flush();
  if (const QString reason = file.errorString(); named(reason)) return reason;
  const int system = errno != 0 ? errno : refusal;
  if (system != 0) return QString::fromLocal8Bit(std::strerror(system));
  return unnamedFailure();
}

}  // namespace save_file
