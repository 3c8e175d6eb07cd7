#pragma once

#include <QList>
#include <QPointer>

#include "desktop/scanner_camera.h"

// A camera a test sets up: how many cameras, which way it faces, whether it
// has a torch; it records what the scanner asks of it.
class FakeScannerCamera : public platform::ScannerCamera {
  Q_OBJECT
 public:
  using ScannerCamera::ScannerCamera;

  Status status() const override { return m_status; }
  void start(CameraFacing facing) override {
    starts.append(facing);
    m_status.running = true;
    m_status.facing = facing;
    emit statusChanged();
  }
  void stop() override {
    ++stops;
    m_status.running = false;
  }
  void setTorch(bool on) override {
    m_status.torch = on ? TorchState::On : TorchState::Off;
    emit statusChanged();
  }
  void setZoom(double scale) override { zooms.append(scale); }

  Status m_status;
  QList<CameraFacing> starts;
  QList<double> zooms;
  int stops = 0;
};

// Opens one fake camera, set up as `status` says.
class FakeScannerCameras : public platform::ScannerCameras {
 public:
  explicit FakeScannerCameras(platform::ScannerCamera::Status status) : m_status(std::move(status)) {}
  platform::ScannerCamera* open(QObject* parent) override {
    opened = new FakeScannerCamera(parent);
    opened->m_status = m_status;
    return opened;
  }
  // The camera last opened, until its owner lets it go.
  QPointer<FakeScannerCamera> opened;

 private:
  platform::ScannerCamera::Status m_status;
};
