/*
 * Links one camera to one code reader. Camera status is copied into the published state, and an
 * arriving frame becomes both the displayed picture and the single waiting one. A worker thread
 * reads one picture at a time; its finished signal is handled on the controller's thread, which
 * reports the codes and takes up the waiting picture. Torch, camera and zoom calls have an effect
 * only after start has found a camera and it runs, and dispose ends them for good.
 */
#include "settings/qr/scanner_controller.h"

#include <QtConcurrent/QtConcurrentRun>

#include "desktop/qr_code_reader.h"
#include "support/log.h"
#include "support/service_registry.h"

namespace {

ScanCapture scanCaptureOf(const platform::QrCodeTexts& texts) {
  ScanCapture capture;
  for (const std::optional<QString>& text : texts) capture.append(ScannedCode{text});
  return capture;
}

}  // namespace

ScannerController::ScannerController(QObject* parent) : QObject(parent) {
  connect(&m_watcher, &QFutureWatcher<ScanCapture>::finished, this, [this] {
    const ScanCapture capture = m_watcher.result();
    m_reading = false;
    // A read still under way when dispose was called also ends here; its codes are dropped.
    if (!capture.isEmpty() && !m_disposed) emit detected(capture);
    readNext();
  });
}

ScannerController::~ScannerController() { dispose(); }

void ScannerController::start() {
  if (m_started || m_disposed) return;
  // Set before the search, so a start that finds no camera is not tried again on the next show.
  m_started = true;
  auto* cameras = ServiceRegistry::instance().find<platform::ScannerCameras>();
  m_camera = cameras ? cameras->open(this) : nullptr;
  if (!m_camera) {
    m_problem = QStringLiteral("No camera found");
    emit stateChanged();
    return;
  }
  connect(m_camera, &platform::ScannerCamera::statusChanged, this, &ScannerController::takeStatus);
  connect(m_camera, &platform::ScannerCamera::frameArrived, this, &ScannerController::processFrame);
  m_camera->start(CameraFacing::Back);
  // Publishes the status at once rather than waiting for the first statusChanged.
  takeStatus();
}

void ScannerController::takeStatus() {
  if (!m_camera) return;
  const platform::ScannerCamera::Status status = m_camera->status();
  m_state.running = status.running && !m_disposed;
  m_state.torch = status.torch;
  m_state.facing = status.facing;
  m_state.cameraCount = status.cameraCount;
  m_problem = status.problem;
  emit stateChanged();
}

bool ScannerController::usable(const QString& operation) {
  if (m_disposed) {
    logLine(QStringLiteral("QR scanner error: ") + operation + QStringLiteral(" after the scanner was closed"));
    return false;
  }
  if (!m_camera || !m_state.running) {
    logLine(QStringLiteral("QR scanner error: ") + operation + QStringLiteral(" before the camera started"));
    return false;
  }
  return true;
}

void ScannerController::toggleTorch() {
  if (!usable(QStringLiteral("torch")) || !scanner_rules::canToggleTorch(m_state)) return;
  m_camera->setTorch(m_state.torch != TorchState::On);
}

void ScannerController::switchCamera() {
  if (!usable(QStringLiteral("camera switch")) || !scanner_rules::canSwitchCamera(m_state)) return;
  const CameraFacing other = m_state.facing == CameraFacing::Back ? CameraFacing::Front : CameraFacing::Back;
  m_camera->stop();
  m_camera->start(other);
  takeStatus();
}

void ScannerController::setZoomScale(double scale) {
  if (!usable(QStringLiteral("zoom"))) return;
  m_state.zoomScale = scanner_rules::clampedZoom(scale);
  m_camera->setZoom(m_state.zoomScale);
  emit stateChanged();
}

void ScannerController::dispose() {
  if (m_disposed) return;
  m_disposed = true;
  if (m_camera) m_camera->stop();
  m_state.running = false;
  m_pending = QImage();
  m_reading = false;
}

void ScannerController::processFrame(const QImage& frame) {
  if (m_disposed || frame.isNull()) return;
  m_frame = frame;
  emit frameChanged();
  // Overwrites a picture that is still waiting. If B and C arrive while A is being read, C
  // replaces B and is read next; B is never read.
  m_pending = frame;
  if (!m_reading) readNext();
}

void ScannerController::readNext() {
  if (m_pending.isNull() || m_disposed) return;
  const QImage next = std::exchange(m_pending, QImage());
  const platform::QrCodeReader* reader = codeReader();
  if (!reader) return;
  m_reading = true;
  // The worker gets the reader and its own QImage, which shares the pixels, but not this object,
  // so it does not depend on the controller living on. The reader must last until the read ends.
  m_watcher.setFuture(QtConcurrent::run([reader, next] { return scanCaptureOf(reader->read(next)); }));
}

const platform::QrCodeReader* ScannerController::codeReader() {
  if (!m_readerSought) {
    // Remembered even when nothing is found, so the search and the log line happen once, not for
    // each frame.
    m_readerSought = true;
    auto* readers = ServiceRegistry::instance().find<platform::QrCodeReaders>();
    m_reader = readers ? readers->reader() : nullptr;
    if (!m_reader) logLine(QStringLiteral("QR scanner: no QR code reader, pictures are not read"));
  }
  return m_reader;
}
