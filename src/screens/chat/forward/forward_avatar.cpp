/*
 * Draws a round avatar with the caller's painter, from a picture or, when that is null, from an
 * initial on a colored disc. The clip, pen, brush and font set on the way are undone by the
 * closing restore, so callers can go on painting with their own state.
 */
#include "chat/forward/forward_avatar.h"

#include <QPainter>
#include <QPainterPath>

#include "look/app_text_styles.h"

namespace forward_avatar {

void paint(QPainter& painter, const QRectF& circle, const QImage& picture, const QString& initial) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!picture.isNull()) {
    QPainterPath clip;
    clip.addEllipse(circle);
    painter.setClipPath(clip);
    // Cover the circle, cropping the longer side.
    const QSizeF size = QSizeF(picture.size()).scaled(circle.size(), Qt::KeepAspectRatioByExpanding);
    // A 200x100 picture on a 50 circle scales to 100x50 and starts 25 left of the circle; the clip
    // hides 25 on both sides.
    const QRectF target(circle.center().x() - size.width() / 2, circle.center().y() - size.height() / 2, size.width(),
                        size.height());
    painter.drawImage(target, picture);
  } else {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(0xFF34B7F1));
    painter.drawEllipse(circle);
    const TextStyle style = AppTextStyles::text(circle.height() * 0.4, QFont::Bold, Qt::white);
    painter.setFont(style.font);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, initial);
  }
  painter.restore();
}

}  // namespace forward_avatar
