#include "settings/qr/scanner_controller.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>

#include "settings/qr/qr_code_reader.h"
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

}  // namespace

ScannerController::ScannerController(QObject* parent) : QObject(parent) {
  connect(&m_watcher, &QFutureWatcher<ScanCapture>::finished, this, [this] {
    const ScanCapture capture = m_watcher.result();
    m_reading = false;
    if (!capture.isEmpty() && !m_disposed) emit detected(capture);
    readNext();
  });
}

ScannerController::~ScannerController() { dispose(); }

void ScannerController::start() {
  if (m_started || m_disposed) return;
  m_started = true;
  const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
  m_state.cameraCount = static_cast<int>(cameras.size());
  if (cameras.isEmpty()) {
    m_problem = QStringLiteral("No camera found");
    logLine(QStringLiteral("QR scanner: no camera found"));
    publish();
    return;
  }
  openCamera(false);
}

void ScannerController::openCamera(bool facingUser) {
  const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
  QCameraDevice chosen = QMediaDevices::defaultVideoInput();
  const QCameraDevice::Position wanted = facingUser ? QCameraDevice::FrontFace : QCameraDevice::BackFace;
  for (const QCameraDevice& device : cameras)
    if (device.position() == wanted) chosen = device;
  if (!m_session) {
    m_session = new QMediaCaptureSession(this);
    m_sink = new QVideoSink(this);
    m_session->setVideoSink(m_sink);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, &ScannerController::takeVideoFrame);
  }
  delete m_camera;
  m_camera = new QCamera(chosen, this);
  m_session->setCamera(m_camera);
  m_state.facing = facingOf(chosen);
  connect(m_camera, &QCamera::activeChanged, this, [this](bool active) {
    m_state.running = active;
    if (active) m_problem.clear();
    publish();
  });
  connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
    m_problem = text.isEmpty() ? QStringLiteral("The camera could not be started") : text;
    logLine(QStringLiteral("QR scanner: camera error: ") + text);
    m_state.running = false;
    publish();
  });
  m_state.torch = m_camera->isTorchModeSupported(QCamera::TorchOn) ? TorchState::Off : TorchState::Unavailable;
  m_camera->start();
  publish();
}

bool ScannerController::usable(const QString& operation) {
  if (m_disposed) {
    logLine(QStringLiteral("QR scanner error: ") + operation + QStringLiteral(" after the scanner was closed"));
    return false;
  }
  if (!m_camera) {
    logLine(QStringLiteral("QR scanner error: ") + operation + QStringLiteral(" before the camera started"));
    return false;
  }
  return true;
}

void ScannerController::toggleTorch() {
  if (!usable(QStringLiteral("torch")) || !scanner_rules::canToggleTorch(m_state)) return;
  const bool on = m_state.torch != TorchState::On;
  m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
  m_state.torch = on ? TorchState::On : TorchState::Off;
  publish();
}

void ScannerController::switchCamera() {
  if (!usable(QStringLiteral("camera switch")) || !scanner_rules::canSwitchCamera(m_state)) return;
  const bool facingUser = m_state.facing == CameraFacing::Back;
  m_camera->stop();
  m_state.running = false;
  openCamera(facingUser);
}

void ScannerController::setZoomScale(double scale) {
  if (!usable(QStringLiteral("zoom")) || !m_state.running) return;
  m_state.zoomScale = scanner_rules::clampedZoom(scale);
  const float least = m_camera->minimumZoomFactor();
  const float most = m_camera->maximumZoomFactor();
  m_camera->setZoomFactor(least + static_cast<float>(m_state.zoomScale) * (most - least));
  publish();
}

void ScannerController::dispose() {
  if (m_disposed) return;
  m_disposed = true;
  if (m_camera) m_camera->stop();
  m_state.running = false;
  m_pending = QImage();
  m_reading = false;
}

void ScannerController::takeVideoFrame(const QVideoFrame& frame) {
  if (m_disposed) return;
  processFrame(frame.toImage());
}

void ScannerController::processFrame(const QImage& frame) {
  if (m_disposed || frame.isNull()) return;
  m_frame = frame;
  emit frameChanged();
  m_pending = frame;
  if (!m_reading) readNext();
}

void ScannerController::readNext() {
  if (m_pending.isNull() || m_disposed) return;
  const QImage next = std::exchange(m_pending, QImage());
  m_reading = true;
  m_watcher.setFuture(QtConcurrent::run(readQrCodes, next));
}

void ScannerController::publish() { emit stateChanged(); }
