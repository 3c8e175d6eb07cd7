/*
 * Draws test pictures: text or bytes become a QR code with one pixel to a module, which is
 * enlarged and painted in the middle of its own slot on a white frame, while the noise frame comes
 * from a fixed seed and is the same on each run.
 */
#include "support/qr/qr_frames.h"

#include <QPainter>
#include <QRandomGenerator>

#include <qrencode.h>

namespace {

constexpr int kModule = 6;

QImage codePicture(const QByteArray& content, bool binary) {
  // The binary way passes the size along, so zero bytes survive; the string way ends at the first
  // one.
  QRcode* code = binary
                     ? QRcode_encodeData(static_cast<int>(content.size()),
                                         reinterpret_cast<const unsigned char*>(content.constData()), 0, QR_ECLEVEL_M)
                     : QRcode_encodeString8bit(content.constData(), 0, QR_ECLEVEL_M);
  if (!code) return {};
  QImage picture(code->width, code->width, QImage::Format_Grayscale8);
  for (int y = 0; y < code->width; ++y)
    for (int x = 0; x < code->width; ++x)
      picture.setPixel(x, y, (code->data[y * code->width + x] & 1) ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
  QRcode_free(code);
  return picture.scaled(picture.size() * kModule);
}

}  // namespace

QImage framesOfCodes(const QList<QByteArray>& contents, bool binary) {
  QImage frame(640, 480, QImage::Format_RGB32);
  frame.fill(Qt::white);
  QPainter painter(&frame);
  // The floor of one avoids dividing by zero for an empty list. Two codes get slots of 320; one of
  // 21 modules is 126 wide and starts at (320 - 126) / 2 = 97.
  const int slot = frame.width() / std::max<int>(1, static_cast<int>(contents.size()));
  for (int i = 0; i < contents.size(); ++i) {
    const QImage code = codePicture(contents[i], binary);
    painter.drawImage(QPoint(i * slot + (slot - code.width()) / 2, (frame.height() - code.height()) / 2), code);
  }
  return frame;
}

QImage noiseFrame() {
  QImage frame(640, 480, QImage::Format_Grayscale8);
  QRandomGenerator random(7);
  for (int y = 0; y < frame.height(); ++y) {
    uchar* line = frame.scanLine(y);
    for (int x = 0; x < frame.width(); ++x) line[x] = static_cast<uchar>(random.bounded(256));
  }
  return frame;
}
