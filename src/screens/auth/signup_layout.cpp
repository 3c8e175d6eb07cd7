/*
 * Picks a class by width alone: a window 800 wide is medium, with a 480 card.
 */
#include "auth/signup_layout.h"

SignupLayout SignupLayout::forSize(QSize window) {
  const double w = window.width();
  const double h = window.height();
  if (w < 600) return {Width::Narrow, w / 375, h / 812, 0.9 * w};
  if (w < 1200) return {Width::Medium, w / 768, h / 1024, 0.6 * w};
  return {Width::Wide, w / 1200, h / 1024, 0.4 * w};
}
