/*
 * Lets the camera module open a camera under the given parent, or answers nullptr when there is no
 * module.
 */
#include "desktop/module_scanner_cameras.h"

#include "desktop/camera_module.h"

namespace platform {

ScannerCamera* ModuleScannerCameras::open(QObject* parent) {
  ScannerCameraPlugin* module = cameraModule();
  return module ? module->open(parent) : nullptr;
}

}  // namespace platform
