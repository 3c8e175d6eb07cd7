#pragma once

#include <QSizeF>

// The sizes of the collapsing profile header for a window (in device-independent
// pixels) and the opener's size factor. Pure: no widget is involved.
struct ProfileHeaderMetrics {
  bool wide = false;            // 600 wide and more
  double scale = 1;             // the size factor, 1 when it is not a number
  double barFactor = 1;         // the larger of the size factor and 1
  double pictureRadius = 70;    // the picture's circle, without its ring
  double expandedHeight = 260;  // the header before anything is scrolled
  double collapsedHeight = 56;  // the bar that stays pinned
  double leadingWidth = 50;     // the back button's area
};

ProfileHeaderMetrics profileHeaderMetrics(QSizeF window, double scale);
