#include "look/shadow_spec.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QCache>
#include <QGraphicsDropShadowEffect>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSysInfo>
#include <QWidget>

namespace {

// The shadows kept, in KiB of pixels: a screen's bubbles several times over,
// also on a large display. Kept by count, a long conversation's many bubble
// sizes had filled tens of megabytes.
constexpr int kKeptShadowKib = int(ShadowSpec::kKeptLimit / 1024);
constexpr int kBoxPasses = 3;  // three box blurs come close to a gaussian

// One pass of a box blur of `radius` along one line of `count` values `stride` apart.
void blurLine(uchar* first, int count, int stride, int radius, std::vector<int>& scratch) {
  scratch.resize(size_t(count));
  for (int i = 0; i < count; ++i) scratch[size_t(i)] = first[i * stride];
  const int width = 2 * radius + 1;
  int sum = 0;
  for (int i = 0; i <= std::min(radius, count - 1); ++i) sum += scratch[size_t(i)];
  for (int i = 0; i < count; ++i) {
    first[i * stride] = uchar(sum / width);
    const int entering = i + radius + 1;
    const int leaving = i - radius;
    if (entering < count) sum += scratch[size_t(entering)];
    if (leaving >= 0) sum -= scratch[size_t(leaving)];
  }
}

void blurMask(QImage& mask, qreal sigma) {
  // The box width whose three passes spread as far as the gaussian does.
  const int radius = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
  std::vector<int> scratch;
  uchar* bits = mask.bits();
  const int stride = int(mask.bytesPerLine());
  for (int pass = 0; pass < kBoxPasses; ++pass) {
    for (int y = 0; y < mask.height(); ++y) blurLine(bits + y * stride, mask.width(), 1, radius, scratch);
    for (int x = 0; x < mask.width(); ++x) blurLine(bits + x, mask.height(), stride, radius, scratch);
  }
}

QByteArray keyOf(const ShadowSpec& shadow, const QPainterPath& shape, qreal ratio, bool outsideOnly) {
  QByteArray key;
  const auto put = [&key](qreal value) { key.append(reinterpret_cast<const char*>(&value), sizeof value); };
  put(ratio);
  put(shadow.blurRadius);
  put(shadow.offset.x());
  put(shadow.offset.y());
  put(qreal(shadow.color.rgba()));
  put(outsideOnly ? 1 : 0);
  // Where the shape lies does not matter, only its form.
  const QPointF origin = shape.boundingRect().topLeft();
  for (int i = 0; i < shape.elementCount(); ++i) {
    const QPainterPath::Element element = shape.elementAt(i);
    put(element.x - origin.x());
    put(element.y - origin.y());
    put(qreal(element.type));
  }
  return key;
}

QCache<QByteArray, QImage>& keptShadows() {
  static QCache<QByteArray, QImage> kept(kKeptShadowKib);
  return kept;
}

int kibOf(const QImage& image) { return std::max(1, int(image.sizeInBytes() / 1024)); }

// The shadow's pixels from its blurred `mask`. A black shadow, the usual
// kind, is kept as its alpha alone, which paints the same as black at that
// alpha in a quarter of the memory; another colour takes full pixels.
QImage colouredShadow(const QImage& mask, const QColor& color) {
  const QSize size = mask.size();
  const bool black = color.red() == 0 && color.green() == 0 && color.blue() == 0;
  QImage image(size, black ? QImage::Format_Alpha8 : QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < size.height(); ++y) {
    const uchar* alpha = mask.constScanLine(y);
    if (black) {
      uchar* out = image.scanLine(y);
      for (int x = 0; x < size.width(); ++x) out[x] = uchar(alpha[x] * color.alpha() / 255);
      continue;
    }
    auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x)
      out[x] = qPremultiply(qRgba(color.red(), color.green(), color.blue(), alpha[x] * color.alpha() / 255));
  }
  return image;
}

// The image `shadow` casts from `shape` at `ratio`, made once and kept; its
// top left lies at the shape's top left moved by the offset, less the margin
// the blur spreads into.
QImage shadowImage(const ShadowSpec& shadow, const QPainterPath& shape, qreal ratio, bool outsideOnly, qreal margin) {
  const QByteArray key = keyOf(shadow, shape, ratio, outsideOnly);
  if (const QImage* kept = keptShadows().object(key)) return *kept;
  const QRectF bounds = shape.boundingRect();
  const QPointF imageOrigin = bounds.topLeft() + shadow.offset - QPointF(margin, margin);
  const QSize size = (bounds.size() + QSizeF(2 * margin, 2 * margin)).toSize() * ratio + QSize(1, 1);
  QImage mask(size, QImage::Format_Alpha8);
  mask.fill(0);
  {
    QPainter draw(&mask);
    draw.setRenderHint(QPainter::Antialiasing);
    draw.scale(ratio, ratio);
    draw.fillPath(shape.translated(-bounds.topLeft() + QPointF(margin, margin)), Qt::black);
  }
  const qreal sigma = ShadowSpec::sigmaFor(shadow.blurRadius);
  if (sigma > 0) blurMask(mask, sigma * ratio);
  QImage image = colouredShadow(mask, shadow.color);
  if (outsideOnly) {
    QPainter draw(&image);
    draw.setRenderHint(QPainter::Antialiasing);
    draw.setCompositionMode(QPainter::CompositionMode_Clear);
    draw.scale(ratio, ratio);
    draw.fillPath(shape.translated(-imageOrigin), Qt::black);
  }
  image.setDevicePixelRatio(ratio);
  // One shadow larger than the whole bound is painted but not kept (the cache refuses it).
  keptShadows().insert(key, new QImage(image), kibOf(image));
  return image;
}

qreal marginFor(qreal blurRadius) { return std::ceil(3 * ShadowSpec::sigmaFor(blurRadius)) + 1; }

// The stretch of [from, to) along one line of alpha values, `step` bytes apart
// from `first`, that holds any shadow: an edge stretched from that line paints
// nothing elsewhere, and most of its depth lies under an outside-only shape.
// Empty when the line is clear.
std::pair<int, int> shadedSpan(const uchar* first, int step, int from, int to) {
  while (from < to && first[from * step] == 0) ++from;
  while (to > from && first[(to - 1) * step] == 0) --to;
  return {from, to};
}

}  // namespace

void ShadowSpec::applyTo(QWidget* widget) const {
  auto* effect = new QGraphicsDropShadowEffect(widget);
  effect->setColor(color);
  effect->setOffset(offset);
  effect->setBlurRadius(blurRadius);
  widget->setGraphicsEffect(effect);
}

void ShadowSpec::paint(QPainter& painter, const QPainterPath& shape, bool outsideOnly) const {
  if (shape.isEmpty() || color.alpha() == 0) return;
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const qreal margin = marginFor(blurRadius);
  const QPointF imageOrigin = shape.boundingRect().topLeft() + offset - QPointF(margin, margin);
  painter.drawImage(imageOrigin, shadowImage(*this, shape, ratio, outsideOnly, margin));
}

void ShadowSpec::paintStretched(QPainter& painter, const QRectF& rect, qreal corner,
                                const std::function<QPainterPath(const QRectF&)>& shapeFor, bool outsideOnly) const {
  if (rect.isEmpty() || color.alpha() == 0) return;
  const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
  const qreal margin = marginFor(blurRadius);
  // Along a straight stretch at least a blur's reach from either corner the
  // shadow is the same at every place: the smallest shape has one of those,
  // and its middle line of pixels is what a larger shape stretches.
  const qreal straight = 2 * (margin + std::ceil(std::abs(offset.x()) + std::abs(offset.y()))) + 2;
  const qreal smallest = 2 * std::ceil(corner) + straight;
  if (rect.width() < smallest || rect.height() < smallest) {
    paint(painter, shapeFor(rect), outsideOnly);
    return;
  }
  const QImage image = shadowImage(*this, shapeFor(QRectF(0, 0, smallest, smallest)), ratio, outsideOnly, margin);
  // In device pixels: the image's three columns and rows, and where the stretched one goes.
  const int middle = int(std::lround((margin + smallest / 2) * ratio));
  const int whole = image.width();  // square, as the smallest shape is
  const QPointF origin = (rect.topLeft() + offset - QPointF(margin, margin)) * ratio;
  const int left = int(std::lround(origin.x()));
  const int top = int(std::lround(origin.y()));
  const int stretchedWidth = int(std::lround(rect.width() * ratio)) - int(std::lround(smallest * ratio)) + 1;
  const int stretchedHeight = int(std::lround(rect.height() * ratio)) - int(std::lround(smallest * ratio)) + 1;
  const int sourceX[] = {0, middle, middle + 1, whole};
  const int targetX[] = {left, left + middle, left + middle + stretchedWidth, left + whole - 1 + stretchedWidth};
  const int targetY[] = {top, top + middle, top + middle + stretchedHeight, top + whole - 1 + stretchedHeight};
  painter.save();
  painter.scale(1 / ratio, 1 / ratio);
  QImage pixels = image;
  pixels.setDevicePixelRatio(1);
  // The pixels of one edge are alike along its length: only the shaded part
  // across it is drawn, and with no smoothing, each pixel is repeated as it is.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  const uchar* bits = pixels.constBits();
  const int alphaStep = pixels.depth() / 8;
  // Where a premultiplied pixel keeps its alpha (the high byte of its word).
  const int alphaOffset = alphaStep == 4 && QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 3 : 0;
  const auto pixelBytes = [&](int x, int y) { return bits + y * pixels.bytesPerLine() + x * alphaStep + alphaOffset; };
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) {
      // The middle of an outside-only shadow lies under the shape: nothing to paint.
      if (outsideOnly && row == 1 && column == 1) continue;
      QRect source(QPoint(sourceX[column], sourceX[row]), QPoint(sourceX[column + 1] - 1, sourceX[row + 1] - 1));
      QRect target(QPoint(targetX[column], targetY[row]), QPoint(targetX[column + 1] - 1, targetY[row + 1] - 1));
      if (source.isEmpty() || target.isEmpty()) continue;
      if (column == 1 && row != 1) {
        const auto [from, to] =
            shadedSpan(pixelBytes(middle, 0), int(pixels.bytesPerLine()), source.top(), source.bottom() + 1);
        source.setTop(from);
        source.setBottom(to - 1);
        target.setTop(target.top() + from - sourceX[row]);
        target.setBottom(target.top() + source.height() - 1);
      } else if (row == 1 && column != 1) {
        const auto [from, to] = shadedSpan(pixelBytes(0, middle), alphaStep, source.left(), source.right() + 1);
        source.setLeft(from);
        source.setRight(to - 1);
        target.setLeft(target.left() + from - sourceX[column]);
        target.setRight(target.left() + source.width() - 1);
      }
      if (!source.isEmpty()) painter.drawImage(target, pixels, source);
    }
  painter.restore();
}

qint64 ShadowSpec::keptBytes() {
  const QCache<QByteArray, QImage>& kept = keptShadows();
  qint64 bytes = 0;
  for (const QByteArray& key : kept.keys()) bytes += kept.object(key)->sizeInBytes();
  return bytes;
}
