#pragma once

#include <QSize>

// The forward page's sizes follow its window: horizontal sizes and text by the
// width against a 375-wide phone (held to 0.85 to 1.3), vertical spacing by
// the height against an 812-high one (held to 0.85 to 1.25).
struct ForwardLook {
  double width = 1;   // the width scale
  double height = 1;  // the height scale

  static ForwardLook of(QSize window);

  // A horizontal size (and any text size) at this width.
  double w(double size) const { return size * width; }
  // A vertical spacing at this height.
  double h(double size) const { return size * height; }
  int wi(double size) const;
  int hi(double size) const;

  bool operator==(const ForwardLook&) const = default;
};
