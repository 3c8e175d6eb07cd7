#pragma once

#include "desktop/scanner_camera.h"

namespace platform {

// The cameras through the camera module beside the application library, loaded
// when a camera is first asked for: the camera libraries stay out of start-up.
class ModuleScannerCameras : public ScannerCameras {
 public:
  ScannerCamera* open(QObject* parent) override;
};

}  // namespace platform
