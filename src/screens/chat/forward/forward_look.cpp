/*
 * Turns a window size into clamped scales, so a 750-wide window gets 1.3, not 2.0; wi and hi round
 * to whole pixels.
 */
#include "chat/forward/forward_look.h"

#include <algorithm>
#include <cmath>

ForwardLook ForwardLook::of(QSize window) {
  return ForwardLook{std::clamp(window.width() / 375.0, 0.85, 1.3), std::clamp(window.height() / 812.0, 0.85, 1.25)};
}

int ForwardLook::wi(double size) const { return static_cast<int>(std::lround(w(size))); }
int ForwardLook::hi(double size) const { return static_cast<int>(std::lround(h(size))); }
