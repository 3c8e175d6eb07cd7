/*
 * Finds the library's folder by asking the dynamic linker which file contains this very function.
 */
#include "desktop/beside_library.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

namespace platform {

QString besideApplicationLibrary(const QString& fileName) {
  Dl_info info{};
  // If the lookup fails, the bare name is returned without a folder.
  if (dladdr(reinterpret_cast<void*>(&besideApplicationLibrary), &info) == 0 || !info.dli_fname) return fileName;
  return QDir(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath()).filePath(fileName);
}

}  // namespace platform
