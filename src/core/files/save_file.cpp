#include "files/save_file.h"

#include <QByteArray>
#include <QSaveFile>

namespace save_file {

bool writeAll(QSaveFile& file, const QByteArray& bytes) {
  for (qint64 written = 0; written < bytes.size();) {
    const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
    if (step <= 0) return false;
    written += step;
  }
  return true;
}

bool commitFlushed(QSaveFile& file) { return file.flush() && file.commit(); }

}  // namespace save_file
