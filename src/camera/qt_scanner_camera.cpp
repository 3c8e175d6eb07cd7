/*
 * Picks a camera of the computer, runs it and passes its frames on as images. The constructor
 * joins session and sink once; start then puts a new camera into that session, and each frame
 * reaches takeFrame through the sink. m_status gathers what is known about the camera, and
 * statusChanged tells listeners to read it again. Torch and zoom calls do nothing until start has
 * created a camera.
 */
#include "qt_scanner_camera.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include "support/log.h"

namespace {

CameraFacing facingOf(const QCameraDevice& device) {
  switch (device.position()) {
    case QCameraDevice::FrontFace: return CameraFacing::Front;
    case QCameraDevice::BackFace: return CameraFacing::Back;
    case QCameraDevice::UnspecifiedPosition: break;
  }
  // A webcam on a cable or in a lid faces neither way in particular.
  return CameraFacing::External;
}

QCameraDevice::Position positionOf(CameraFacing facing) {
  switch (facing) {
    case CameraFacing::Front: return QCameraDevice::FrontFace;
    case CameraFacing::Back: return QCameraDevice::BackFace;
    case CameraFacing::External:
    case CameraFacing::Undetermined: break;
  }
  return QCameraDevice::UnspecifiedPosition;
}

}  // namespace

QtScannerCamera::QtScannerCamera(QObject* parent)
    : ScannerCamera(parent), m_session(new QMediaCaptureSession(this)), m_sink(new QVideoSink(this)) {
  m_session->setVideoSink(m_sink);
  connect(m_sink, &QVideoSink::videoFrameChanged, this, &QtScannerCamera::takeFrame);
}

void QtScannerCamera::start(CameraFacing facing) {
  const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
  m_status.cameraCount = static_cast<int>(cameras.size());
  if (cameras.isEmpty()) {
    m_status.problem = QStringLiteral("No camera found");
    logLine(QStringLiteral("QR scanner: no camera found"));
    emit statusChanged();
    return;
  }
  // The default camera is the fallback when no device has the wanted position. When several match,
  // the last one in the list wins.
  QCameraDevice chosen = QMediaDevices::defaultVideoInput();
  for (const QCameraDevice& device : cameras)
    if (device.position() == positionOf(facing)) chosen = device;
  // Deleting the previous camera also ends its signal connections, so it can no longer write into
  // m_status.
  delete m_camera;
  m_camera = new QCamera(chosen, this);
  m_session->setCamera(m_camera);
  m_status.facing = facingOf(chosen);
  m_status.torch = m_camera->isTorchModeSupported(QCamera::TorchOn) ? TorchState::Off : TorchState::Unavailable;
  // Connected before start() so that an immediate activation or error is not missed. Becoming
  // active clears an earlier problem text.
  connect(m_camera, &QCamera::activeChanged, this, [this](bool active) {
    m_status.running = active;
    if (active) m_status.problem.clear();
    emit statusChanged();
  });
  connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
    m_status.problem = text.isEmpty() ? QStringLiteral("The camera could not be started") : text;
    m_status.running = false;
    logLine(QStringLiteral("QR scanner: camera error: ") + text);
    emit statusChanged();
  });
  m_camera->start();
  // Reports camera count, facing and torch at once, whether or not the camera has become active
  // yet.
  emit statusChanged();
}

void QtScannerCamera::stop() {
  if (m_camera) m_camera->stop();
  m_status.running = false;
}

void QtScannerCamera::setTorch(bool on) {
  if (!m_camera) return;
  m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
  m_status.torch = on ? TorchState::On : TorchState::Off;
  emit statusChanged();
}

// Maps `scale` linearly from 0..1 onto the camera's own zoom range: with a range of 1 to 5, a
// scale of 0.5 gives 1 + 0.5 * 4 = 3.
void QtScannerCamera::setZoom(double scale) {
  if (!m_camera) return;
  const float least = m_camera->minimumZoomFactor();
  const float most = m_camera->maximumZoomFactor();
  m_camera->setZoomFactor(least + static_cast<float>(scale) * (most - least));
}

void QtScannerCamera::takeFrame(const QVideoFrame& frame) { emit frameArrived(frame.toImage()); }
