/*
 * Draws the coloured disc first, then either the circular cut of the picture or the initial over
 * it, and leaves the painter's state as it was found.
 */
#include "lists/round_avatar.h"

#include <QPaintDevice>
#include <QPainter>

#include "lists/row_picture_cache.h"

void paintRoundAvatar(QPainter& painter, const QRect& circle, const RoundAvatar& avatar, RowPictureCache* pictures,
                      double pictureDiameter) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  painter.setPen(Qt::NoPen);
  painter.setBrush(avatar.colour);
  painter.drawEllipse(circle);
  // The cut is asked for in device pixels: a diameter of 40 at a ratio of 1.5 gives 60.
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const double diameter = pictureDiameter > 0 ? pictureDiameter : circle.width();
  const QImage cut =
      avatar.picture.isEmpty() || !pictures ? QImage() : pictures->circle(avatar.picture, qRound(diameter * ratio));
  if (!cut.isNull()) {
    // Scales the cut into the circle when the two differ in size.
    painter.drawImage(circle, cut);
  } else if (avatar.picture.isEmpty() || avatar.initialUntilPictureShows) {
    painter.setPen(Qt::white);
    painter.setFont(avatar.initialFont);
    painter.drawText(circle, Qt::AlignCenter, avatar.initial);
  }
  painter.restore();
}
