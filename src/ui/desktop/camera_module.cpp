#include "desktop/camera_module.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

#include "support/log.h"

namespace platform {
namespace {

// The folder of the library this code is part of, where the module lies too.
QString libraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || !info.dli_fname) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

// Loads the module; a failure is logged, and the caller asks only once.
bool loadCameraModule(QPluginLoader& loader) {
  if (loader.load()) return true;
  logLine(QStringLiteral("QR scanner: no camera support: ") + loader.errorString());
  return false;
}

}  // namespace

ScannerCameraPlugin* cameraModule() {
  static QPluginLoader loader(QDir(libraryFolder()).filePath(QStringLiteral("libtavelo_camera.so")));
  static const bool loaded = loadCameraModule(loader);
  return loaded ? qobject_cast<ScannerCameraPlugin*>(loader.instance()) : nullptr;
}

}  // namespace platform
