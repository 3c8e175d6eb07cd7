#pragma once

// The login screen's layout class for a window width w in logical pixels:
// below 600 the spaced "L O G I N" title without card; from 600 the welcome
// title on a card, narrower again from 1200. `scale` sizes the phone text,
// the subtitle and the card's corners and shadow.
struct LoginLayout {
  bool welcomeTitle = false;  // "Welcome Back" with its subtitle, on a card
  double cardWidth = 0;
  double phoneBoxWidth = 0;
  double buttonWidth = 0;
  double scale = 1;

  static LoginLayout forWidth(int w);
};
