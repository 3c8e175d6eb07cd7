#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPointer>

#include "settings/qr/scanner_state.h"

namespace platform {
class QrCodeReader;
class ScannerCamera;
}  // namespace platform

// The QR scanner's camera: it starts the back camera (or the only one there
// is), publishes its state, reads the pictures it delivers for QR codes off
// the UI thread, and offers the torch, the other camera and zoom. Without a
// camera it never starts: its operations then change nothing and only log why.
class ScannerController : public QObject {
  Q_OBJECT
 public:
  explicit ScannerController(QObject* parent = nullptr);
  ~ScannerController() override;

  const ScannerState& state() const { return m_state; }
  // Why the camera is not running, for the camera view to show; empty while it runs.
  QString problem() const { return m_problem; }
  // The newest picture, for the camera view.
  const QImage& frame() const { return m_frame; }
  // Whether a picture is still being read.
  bool isReading() const { return m_reading; }

  // Starts the camera, once; the camera view asks for it when it is shown.
  void start();
  void toggleTorch();
  void switchCamera();
  void setZoomScale(double scale);
  // Stops the camera for good; every later operation fails.
  void dispose();

  // Reads a picture for codes: the camera's pictures come here, and so can a
  // test's. While one is being read, only the newest waits.
  void processFrame(const QImage& frame);

 signals:
  void stateChanged();
  void frameChanged();
  // The codes of a picture that held any.
  void detected(const ScanCapture& capture);

 private:
  bool usable(const QString& operation);
  void takeStatus();
  void readNext();
  // The reader, sought on the first picture, so the decoder is loaded only then.
  const platform::QrCodeReader* codeReader();

  ScannerState m_state;
  QString m_problem;
  QImage m_frame;
  QImage m_pending;
  QFutureWatcher<ScanCapture> m_watcher;
  QPointer<platform::ScannerCamera> m_camera;
  const platform::QrCodeReader* m_reader = nullptr;
  bool m_readerSought = false;
  bool m_reading = false;
  bool m_started = false;
  bool m_disposed = false;
};
