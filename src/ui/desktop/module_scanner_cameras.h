#pragma once

#include <QPluginLoader>

#include "desktop/scanner_camera.h"

namespace platform {

// The cameras through the camera module beside the application library, loaded
// when a camera is first asked for: the camera libraries stay out of start-up.
class ModuleScannerCameras : public ScannerCameras {
 public:
  // The module's file name, without its folder.
  static QString moduleFileName();

  ScannerCamera* open(QObject* parent) override;

 private:
  ScannerCameraPlugin* plugin();

  QPluginLoader m_loader;
  bool m_tried = false;
};

}  // namespace platform
