#pragma once

#include <optional>

#include <QFutureWatcher>
#include <QImage>
#include <QObject>

#include "settings/qr/scanner_state.h"

class QCamera;
class QMediaCaptureSession;
class QVideoFrame;
class QVideoSink;

// The camera behind the QR scanner: it starts the back camera (or the only
// one there is), publishes its state, reads every frame it delivers for QR
// codes off the UI thread, and offers the torch, the other camera and zoom.
// Without a camera it never starts: its operations then change nothing and
// only log why.
class ScannerController : public QObject {
  Q_OBJECT
 public:
  explicit ScannerController(QObject* parent = nullptr);
  ~ScannerController() override;

  const ScannerState& state() const { return m_state; }
  // Why the camera is not running, for the camera view to show; empty while it runs.
  QString problem() const { return m_problem; }
  // The newest frame, for the camera view.
  const QImage& frame() const { return m_frame; }
  // Whether a frame is still being read.
  bool isReading() const { return m_reading; }

  // Starts the camera, once; the camera view asks for it when it is shown.
  void start();
  void toggleTorch();
  void switchCamera();
  void setZoomScale(double scale);
  // Stops the camera for good; every later operation fails.
  void dispose();

  // Reads a frame for codes: the camera's frames come here, and so can a
  // test's. While a frame is being read, only the newest one waits.
  void processFrame(const QImage& frame);

 signals:
  void stateChanged();
  void frameChanged();
  // The codes of a frame that held any.
  void detected(const ScanCapture& capture);

 private:
  bool usable(const QString& operation);
  void openCamera(bool facingUser);
  void readNext();
  void publish();
  void takeVideoFrame(const QVideoFrame& frame);

  ScannerState m_state;
  QString m_problem;
  QImage m_frame;
  QImage m_pending;
  QFutureWatcher<ScanCapture> m_watcher;
  QMediaCaptureSession* m_session = nullptr;
  QVideoSink* m_sink = nullptr;
  QCamera* m_camera = nullptr;
  bool m_reading = false;
  bool m_started = false;
  bool m_disposed = false;
};
