/*
 * Pure functions over the scanner's state and captures, which give the controller and the screen
 * their limits without touching a camera.
 */
#include "settings/qr/scanner_state.h"

#include <algorithm>
#include <cmath>

namespace scanner_rules {

bool canToggleTorch(const ScannerState& state) { return state.running && state.torch != TorchState::Unavailable; }

bool canSwitchCamera(const ScannerState& state) {
  const bool sided = state.facing == CameraFacing::Front || state.facing == CameraFacing::Back;
  // An unknown count allows the switch; a known count of 0 or 1 forbids it.
  return sided && (!state.cameraCount || *state.cameraCount > 1);
}

// NaN is caught first because clamp's comparisons with it are false and would let it through.
double clampedZoom(double scale) { return std::isnan(scale) ? 0.0 : std::clamp(scale, 0.0, 1.0); }

double pinchZoom(double zoomAtStart, double scaleFactor) { return clampedZoom(zoomAtStart * scaleFactor); }

std::optional<QString> firstCode(const ScanCapture& capture) {
  for (const ScannedCode& code : capture)
    if (code.value) return code.value;
  return std::nullopt;
}

}  // namespace scanner_rules
