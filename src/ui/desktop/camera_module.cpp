#include "desktop/camera_module.h"

#include <QPluginLoader>

#include "desktop/beside_library.h"
#include "support/log.h"

namespace platform {
namespace {

// Loads the module; a failure is logged, and the caller asks only once.
bool loadCameraModule(QPluginLoader& loader) {
  if (loader.load()) return true;
  logLine(QStringLiteral("QR scanner: no camera support: ") + loader.errorString());
  return false;
}

}  // namespace

ScannerCameraPlugin* cameraModule() {
  static QPluginLoader loader(besideApplicationLibrary(QStringLiteral("libtavelo_camera.so")));
  static const bool loaded = loadCameraModule(loader);
  return loaded ? qobject_cast<ScannerCameraPlugin*>(loader.instance()) : nullptr;
}

}  // namespace platform
