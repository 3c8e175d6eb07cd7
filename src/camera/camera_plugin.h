#pragma once

#include <QObject>

#include "desktop/scanner_camera.h"
#include "zxing_qr_code_reader.h"

// The camera module's entry: the application loads it when the QR scanner
// first asks for a camera or reads a picture.
class CameraPlugin : public QObject, public platform::ScannerCameraPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID TaveloScannerCameraPluginIid)
  Q_INTERFACES(platform::ScannerCameraPlugin)
 public:
  platform::ScannerCamera* open(QObject* parent) override;
  const platform::QrCodeReader& qrCodeReader() const override { return m_reader; }

 private:
  ZxingQrCodeReader m_reader;
};
