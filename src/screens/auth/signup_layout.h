#pragma once

#include <QSize>

// The sign-up screen's layout class for the window's size in logical pixels:
// narrow below 600 (scales against 375 × 812), medium below 1200 (768 × 1024)
// and wide from 1200 (1200 × 1024). Field texts are 13 × scale.
struct SignupLayout {
  enum class Width { Narrow, Medium, Wide };

  Width width = Width::Narrow;
  double scale = 1;
  double heightScale = 1;
  double cardWidth = 0;

  bool showsCreateAccount() const { return width != Width::Narrow; }
  double fieldTextSize() const { return 13 * scale; }

  static SignupLayout forSize(QSize window);
};
