#pragma once

#include "desktop/scanner_camera.h"

namespace platform {

// The camera module beside the application library: loaded on the UI thread
// by the first call, once for the whole process, whether a camera or the QR
// code reader asks first. nullptr when it cannot be loaded (logged once).
ScannerCameraPlugin* cameraModule();

}  // namespace platform
