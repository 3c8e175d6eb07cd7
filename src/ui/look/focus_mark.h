#pragma once

#include <QRectF>

class QPainter;

// The mark of the keyboard's current control or row: a blue outline just
// inside `area`, with corners of `radius`, seen on light and dark alike.
void paintFocusMark(QPainter& painter, const QRectF& area, double radius = 0);
