#pragma once

// The code screen's sizes for a window width, in logical pixels.
struct OtpLayout {
  double cardWidth = 0;
  bool backArrow = false;
  bool cardBackground = false;  // background and shadow, from 650 on
  double cellWidth = 0;
  double submitWidth = 0;
  double submitHeight = 0;
  double titleSize = 0;
  double scale = 1;  // of the card's corner radius and shadow

  static OtpLayout forWidth(int windowWidth);
};
