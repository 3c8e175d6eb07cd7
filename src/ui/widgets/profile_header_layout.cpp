/*
 * Computes the header's sizes from the window's size and a factor alone.
 */
#include "widgets/profile_header_layout.h"

#include <algorithm>
#include <cmath>

ProfileHeaderMetrics profileHeaderMetrics(QSizeF window, double scale) {
  ProfileHeaderMetrics metrics;
  metrics.scale = std::isfinite(scale) ? scale : 1.0;
  metrics.wide = window.width() >= 600;
  metrics.barFactor = std::max(metrics.scale, 1.0);
  metrics.pictureRadius = (metrics.wide ? 100 : 70) * metrics.scale;
  // A wide window 800 high gives 280. Below about 743 the lower limit of 260 holds, above about
  // 914 the upper one of 320.
  metrics.expandedHeight = metrics.wide ? std::clamp(0.35 * window.height(), 260.0, 320.0) : 260.0;
  metrics.collapsedHeight = 56 * metrics.barFactor;
  metrics.leadingWidth = 50 * metrics.scale;
  return metrics;
}
