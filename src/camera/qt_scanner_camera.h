#pragma once

#include "desktop/scanner_camera.h"

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

// A camera of this computer through Qt Multimedia: its pictures come through a
// video sink, its torch and zoom are the camera's own.
class QtScannerCamera : public platform::ScannerCamera {
  Q_OBJECT
 public:
  explicit QtScannerCamera(QObject* parent = nullptr);

  Status status() const override { return m_status; }
  void start(CameraFacing facing) override;
  void stop() override;
  void setTorch(bool on) override;
  void setZoom(double scale) override;

 private:
  void takeFrame(const QVideoFrame& frame);

  Status m_status;
  QMediaCaptureSession* m_session;
  QVideoSink* m_sink;
  QCamera* m_camera = nullptr;
};
