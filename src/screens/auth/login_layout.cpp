/*
 * Derives the sizes from the window width: 1200 gives a 480 card at scale 1.
 */
#include "auth/login_layout.h"

LoginLayout LoginLayout::forWidth(int w) {
  if (w < 600) return {false, 0.9 * w, 0.85 * w, 0.7 * w, w / 375.0};
  if (w < 1200) return {true, 0.7 * w, 0.3 * w, 0.2 * w, w / 768.0};
  return {true, 0.4 * w, 0.3 * w, 0.2 * w, w / 1200.0};
}
