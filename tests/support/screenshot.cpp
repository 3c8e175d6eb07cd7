/*
 * Grabs a widget into an image, writes that image as a PNG, and judges whether the result shows
 * anything. The grab and its path travel together, so the later check can read the file again and
 * compare it with the picture in memory.
 */
#include "support/screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace {

QString screenshotFolder() {
  const QString chosen = qEnvironmentVariable("TAVELO_SCREENSHOT_DIR");
  return chosen.isEmpty() ? QStringLiteral(TAVELO_SCREENSHOT_DIR) : chosen;
}

// Needs at least one pixel, since the first one is what all others are compared with. Alpha counts
// as part of the colour.
bool hasMoreThanOneColour(const QImage& image) {
  const QRgb first = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y) {
    // Reading the line as QRgb holds because saveScreenshot converts the grab to 32-bit ARGB.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] != first) return true;
    }
  }
  return false;
}

}  // namespace

// The image is in device pixels: at a ratio of 1.5, the point (10, 5) reads pixel (15, 7).
QColor Screenshot::colourAt(QPoint point) const {
  const double ratio = image.devicePixelRatio();
  return image.pixelColor(qFloor(point.x() * ratio), qFloor(point.y() * ratio));
}

std::optional<Screenshot> saveScreenshot(QWidget* widget, const QString& name) {
  const QString folder = screenshotFolder();
  if (!QDir().mkpath(folder)) return std::nullopt;
  Screenshot shot{widget->grab().toImage().convertToFormat(QImage::Format_ARGB32),
                  folder + QLatin1Char('/') + name + QStringLiteral(".png")};
  if (shot.image.isNull() || !shot.image.save(shot.path, "PNG")) return std::nullopt;
  return shot;
}

::testing::AssertionResult isAPicture(const std::optional<Screenshot>& shot) {
  if (!shot) return ::testing::AssertionFailure() << "the picture was not written";
  const QImage written(shot->path);
  // A file that cannot be read gives a null image of size 0 by 0, so it fails here too.
  if (written.size() != shot->image.size())
    return ::testing::AssertionFailure() << shot->path.toStdString() << " does not read back as the grabbed picture";
  if (!hasMoreThanOneColour(shot->image))
    return ::testing::AssertionFailure() << shot->path.toStdString() << " is all one colour";
  return ::testing::AssertionSuccess();
}
