#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

// The round avatar of a chat on the forward page: its picture when one has
// arrived, else its initial in white on the light blue circle.
namespace forward_avatar {

void paint(QPainter& painter, const QRectF& circle, const QImage& picture, const QString& initial);

}  // namespace forward_avatar
