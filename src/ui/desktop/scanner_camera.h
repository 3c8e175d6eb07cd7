#pragma once

#include <optional>

#include <QImage>
#include <QObject>
#include <QString>

#include "desktop/qr_code_reader.h"

// What a camera tells the QR scanner about its torch and the way it faces.
enum class TorchState { Off, On, Automatic, Unavailable };
enum class CameraFacing { Front, Back, External, Undetermined };

namespace platform {

// One camera for the QR scanner: it runs, delivers its pictures, and offers
// its torch and zoom.
class ScannerCamera : public QObject {
  Q_OBJECT
 public:
  struct Status {
    bool running = false;
    TorchState torch = TorchState::Unavailable;
    CameraFacing facing = CameraFacing::Undetermined;
    std::optional<int> cameraCount;  // none while not yet known
    QString problem;                 // why it does not run, for the person to read
  };

  using QObject::QObject;

  virtual Status status() const = 0;
  // Starts the camera that faces `facing` (or the default one when none does).
  virtual void start(CameraFacing facing) = 0;
  virtual void stop() = 0;
  virtual void setTorch(bool on) = 0;
  // `scale` 0 is the camera's widest view, 1 its closest.
  virtual void setZoom(double scale) = 0;

 signals:
  void statusChanged();
  void frameArrived(const QImage& frame);
};

// The cameras of this computer, as the QR scanner opens them.
class ScannerCameras {
 public:
  virtual ~ScannerCameras() = default;
  // A camera owned by `parent`, or nullptr when this computer offers none.
  virtual ScannerCamera* open(QObject* parent) = 0;
};

// What the camera module offers: it opens cameras and reads their pictures
// for QR codes, so neither the camera libraries nor the decoder are loaded
// before the scanner first needs them.
class ScannerCameraPlugin {
 public:
  virtual ~ScannerCameraPlugin() = default;
  virtual ScannerCamera* open(QObject* parent) = 0;
  // Lives as long as the module stays loaded, which is until the process ends.
  virtual const QrCodeReader& qrCodeReader() const = 0;
};

}  // namespace platform

#define TaveloScannerCameraPluginIid "chat.tavelo.ScannerCameraPlugin/2.0"
Q_DECLARE_INTERFACE(platform::ScannerCameraPlugin, TaveloScannerCameraPluginIid)
