/*
 * Draws the logo at whatever size is asked for by decoding the nearest sufficient PNG from the
 * resources and shrinking it if needed. Painting goes through the same pixmap path after
 * converting to device pixels. No state is kept between calls, so each request decodes again and a
 * clone is just a new engine.
 */
#include "logo_icon_engine.h"

#include <algorithm>

#include <QImageReader>
#include <QPainter>
#include <QPixmap>

namespace {

// The smallest shipped edge that covers `wanted`, or the largest there is.
int shippedEdgeFor(int wanted) {
  const QList<int>& edges = LogoIconEngine::edges();
  // lower_bound needs the edges in ascending order: 40 gives 48, 48 gives itself, and 300 runs off
  // the end and takes 256.
  const auto it = std::lower_bound(edges.begin(), edges.end(), wanted);
  return it == edges.end() ? edges.last() : *it;
}

// Read as the PNG it is: guessing the format from the content would load every
// image format plugin.
QImage readLogo(int edge) {
  QImageReader reader(QStringLiteral(":/assets/TaveloChatLogo_%1.png").arg(edge), "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

const QList<int>& LogoIconEngine::edges() {
  static const QList<int> shipped{16, 24, 32, 48, 64, 128, 256};
  return shipped;
}

QPixmap LogoIconEngine::pixmap(const QSize& size, QIcon::Mode, QIcon::State) {
  const int wanted = std::min(size.width(), size.height());
  if (wanted <= 0) return {};
  QImage logo = readLogo(shippedEdgeFor(wanted));
  // Only ever shrinks: a request for 300 returns the 256 picture as it is.
  if (logo.width() > wanted) logo = logo.scaled(wanted, wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  return QPixmap::fromImage(std::move(logo));
}

void LogoIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) {
  const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
  // The pixmap is sized in device pixels: a 20 × 20 rect at ratio 2 asks for 40, and setting the
  // ratio afterwards brings it back to 20 logical pixels, centred in the rect.
  QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
  drawn.setDevicePixelRatio(ratio);
  const QSize logical = drawn.deviceIndependentSize().toSize();
  painter->drawPixmap(QRect(rect.center() - QPoint(logical.width() / 2, logical.height() / 2), logical), drawn);
}

QList<QSize> LogoIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
  QList<QSize> sizes;
  for (int edge : edges()) sizes.append(QSize(edge, edge));
  return sizes;
}

QSize LogoIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State) {
  const int edge = std::min({size.width(), size.height(), edges().last()});
  return QSize(edge, edge);
}

QIconEngine* LogoIconEngine::clone() const { return new LogoIconEngine; }

QString LogoIconEngine::key() const { return QStringLiteral("TaveloChatLogo"); }
