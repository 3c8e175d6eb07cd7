#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// Camera frames for the scanner's tests: white 640 x 480 pictures holding the
// given QR codes side by side (none: a blank frame).
QImage framesOfCodes(const QList<QByteArray>& contents, bool binary = false);
// A frame of grey noise, which holds no code.
QImage noiseFrame();
