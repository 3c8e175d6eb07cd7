#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "desktop/scanner_camera.h"

// What the camera scanner publishes about itself.
struct ScannerState {
  TorchState torch = TorchState::Unavailable;
  CameraFacing facing = CameraFacing::Undetermined;
  bool running = false;
  double zoomScale = 0;            // 0 (widest) to 1 (closest)
  std::optional<int> cameraCount;  // none while not yet known
};

// One code found in a camera frame; a code whose content is not text (binary
// data) has no value.
struct ScannedCode {
  std::optional<QString> value;
};
using ScanCapture = QList<ScannedCode>;

// The scanner's rules, apart from any camera.
namespace scanner_rules {

// The torch can be switched only while the camera runs and has one.
bool canToggleTorch(const ScannerState& state);
// Only a camera that faces the user or away from them has another side to
// turn to, and only when there may be a second camera.
bool canSwitchCamera(const ScannerState& state);
// A zoom scale kept within 0 to 1.
double clampedZoom(double scale);
// The zoom a pinch asks for: the zoom at its start times its scale factor.
double pinchZoom(double zoomAtStart, double scaleFactor);
// The first code of `capture` that has a value (an empty one counts).
std::optional<QString> firstCode(const ScanCapture& capture);

}  // namespace scanner_rules
