#include "demo_files.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace fake {
namespace {
QByteArray pngOf(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}
}  // namespace

QByteArray avatarPng(const QString& initials, const QColor& colour, int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawEllipse(image.rect());
  QFont font = painter.font();
  font.setPixelSize(size * 2 / 5);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(image.rect(), Qt::AlignCenter, initials);
  painter.end();
  return pngOf(image);
}

QByteArray photoPng(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 0, height);
  sky.setColorAt(0, QColor(0x4f, 0x9d, 0xe8));
  sky.setColorAt(1, QColor(0xf6, 0xd3, 0x65));
  painter.fillRect(image.rect(), sky);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0xff, 0xe0, 0x82));
  painter.drawEllipse(QPointF(width * 0.75, height * 0.3), height * 0.12, height * 0.12);
  QPainterPath hills;
  hills.moveTo(0, height);
  hills.cubicTo(width * 0.25, height * 0.45, width * 0.5, height * 0.95, width * 0.7, height * 0.6);
  hills.cubicTo(width * 0.85, height * 0.4, width, height * 0.7, width, height);
  hills.closeSubpath();
  painter.setBrush(QColor(0x3a, 0x7d, 0x44));
  painter.drawPath(hills);
  painter.end();
  return pngOf(image);
}

QByteArray documentPdf(const QString& title, const QStringList& lines) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(title);
  writer.setResolution(72);
  writer.setPageSize(QPageSize(QPageSize::A4));
  QPainter painter(&writer);
  QFont font = painter.font();
  font.setPixelSize(20);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QPointF(40, 60), title);
  font.setPixelSize(12);
  font.setBold(false);
  painter.setFont(font);
  qreal y = 100;
  for (const QString& line : lines) {
    painter.drawText(QPointF(40, y), line);
    y += 18;
  }
  painter.end();
  return bytes;
}

}  // namespace fake
