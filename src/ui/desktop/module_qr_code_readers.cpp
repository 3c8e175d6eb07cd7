/*
 * Passes on the address of the camera module's own reader, or nullptr when there is no module.
 */
#include "desktop/module_qr_code_readers.h"

#include "desktop/camera_module.h"

namespace platform {

const QrCodeReader* ModuleQrCodeReaders::reader() {
  ScannerCameraPlugin* module = cameraModule();
  return module ? &module->qrCodeReader() : nullptr;
}

}  // namespace platform
