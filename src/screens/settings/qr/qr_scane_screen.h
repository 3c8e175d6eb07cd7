#pragma once

#include <qcoro/qcorotask.h>

#include "navigation/page.h"
#include "settings/qr/scanner_state.h"

class AppIcon;
class CameraView;
class PageBar;
class QLabel;
class QSlider;
class QToolButton;
class ScannerController;

// "/qr_scan": the camera scanner that takes the first QR code it sees,
// confirms it and hands its text back as the route's result.
class QrScaneScreen : public Page {
  Q_OBJECT
 public:
  explicit QrScaneScreen(QWidget* parent = nullptr);
  ~QrScaneScreen() override;

  ScannerController* controller() const { return m_controller; }
  PageBar* bar() const { return m_bar; }
  bool isHandled() const { return m_handled; }
  CameraView* cameraView() const { return m_view; }
  QToolButton* torchButton() const { return m_torch; }
  QToolButton* cameraButton() const { return m_camera; }
  QSlider* zoomSlider() const { return m_zoom; }
  QLabel* hint() const { return m_hint; }
  QWidget* zoomRow() const { return m_zoomRow; }

  // A pinch over the camera: its start, then each step with the scale
  // factor since the start.
  void beginPinch();
  void updatePinch(double scaleFactor);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onDetect(const ScanCapture& capture);
  QCoro::Task<> handleScanResult(QString code);
  void placeOverlays();
  void refresh();

  ScannerController* m_controller;
  bool m_handled = false;
  double m_zoomAtPinchStart = 0;

  PageBar* m_bar;
  QToolButton* m_torch;
  QToolButton* m_camera;
  QWidget* m_body;
  CameraView* m_view;
  QWidget* m_zoomRow;
  AppIcon* m_zoomOut;
  QSlider* m_zoom;
  AppIcon* m_zoomIn;
  QLabel* m_hint;
};
