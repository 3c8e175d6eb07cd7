#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRect;
class RowPictureCache;

// What the round avatar of a list row shows: a disc in its colour with the
// picture cut to a circle over it, or the initial in white where there is no
// picture to show.
struct RoundAvatar {
  QColor colour;
  QString picture;  // the picture's address, "" for none
  QString initial;
  QFont initialFont;
  // Whether the initial also stands in for a picture that has not come (or
  // never comes); otherwise such a disc stays plain.
  bool initialUntilPictureShows = false;
};

// Paints `avatar` filling `circle`. The picture is taken from `pictures` cut
// at `pictureDiameter` (device-independent pixels; the circle's own when 0),
// so a circle that is changing size draws the picture of its final size.
void paintRoundAvatar(QPainter& painter, const QRect& circle, const RoundAvatar& avatar, RowPictureCache* pictures,
                      double pictureDiameter = 0);
