/*
 * Picks the card's measures from the window width in three bands: below 650, below 1200, and from
 * there on.
 */
#include "auth/otp_layout.h"

OtpLayout OtpLayout::forWidth(int windowWidth) {
  const double w = windowWidth;
  OtpLayout layout;
  if (windowWidth < 650) {
    layout.cardWidth = 0.9 * w;
    layout.backArrow = true;
    layout.cellWidth = 0.12 * w;
    layout.submitWidth = 0.6 * w;
    layout.submitHeight = 55;
    layout.titleSize = 24;
    layout.scale = w / 375;
    return layout;
  }
  // At 1000 the card is 700 wide and Submit 420; at 1200 they drop to 480 and 288.
  layout.cardWidth = (windowWidth < 1200 ? 0.7 : 0.4) * w;
  layout.cardBackground = true;
  layout.cellWidth = 50;
  layout.submitWidth = 0.6 * layout.cardWidth;
  layout.submitHeight = 65;
  layout.titleSize = 28;
  layout.scale = w / (windowWidth < 1200 ? 768 : 1200);
  return layout;
}
