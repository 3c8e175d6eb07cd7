#include "desktop/module_scanner_cameras.h"

#include <dlfcn.h>

#include <QDir>
#include <QFileInfo>

#include "support/log.h"

namespace platform {
namespace {

// The folder of the library this code is part of, where the module lies too.
QString libraryFolder() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&libraryFolder), &info) == 0 || !info.dli_fname) return {};
  return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

}  // namespace

QString ModuleScannerCameras::moduleFileName() { return QStringLiteral("libtavelo_camera.so"); }

ScannerCameraPlugin* ModuleScannerCameras::plugin() {
  if (!m_tried) {
    m_tried = true;
    m_loader.setFileName(QDir(libraryFolder()).filePath(moduleFileName()));
    if (!m_loader.load()) logLine(QStringLiteral("QR scanner: no camera support: ") + m_loader.errorString());
  }
  return qobject_cast<ScannerCameraPlugin*>(m_loader.instance());
}

ScannerCamera* ModuleScannerCameras::open(QObject* parent) {
  ScannerCameraPlugin* cameras = plugin();
  return cameras ? cameras->open(parent) : nullptr;
}

}  // namespace platform
