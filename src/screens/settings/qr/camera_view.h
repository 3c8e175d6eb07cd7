#pragma once

#include <QWidget>

class ScannerController;

// The camera's picture filling the view (cropped, never letterboxed), the
// 250 x 250 target frame in its middle, and, while no camera runs, why.
class CameraView : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTargetSide = 250;

  explicit CameraView(ScannerController* controller, QWidget* parent = nullptr);

  // The target frame's square in the view.
  QRect targetRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  ScannerController* m_controller;
};
