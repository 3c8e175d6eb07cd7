#include "lists/conversation_backdrop.h"

#include <QPainter>
#include <QWidget>

#include "config/app_config.h"
#include "look/app_theme.h"
#include "services/picture_cache.h"

namespace {
constexpr double kWallpaperOpacity = 0.05;
constexpr double kDarkening = 0.7;  // black over the picture in the dark theme
constexpr int kSizeStep = 128;      // device pixels
}  // namespace

ConversationBackdrop::ConversationBackdrop(QWidget* surface) : QObject(surface), m_surface(surface) {
  connect(&PictureCache::instance(), &PictureCache::pictureArrived, this, [this](const QString& address) {
    if (address == config::wallpaperUrl()) m_surface->update();
  });
}

QColor ConversationBackdrop::plainColour() {
  return AppTheme::current().dark ? QColor::fromRgba(0xFF0D0D0D) : QColor::fromRgba(0xFFECE5DD);
}

void ConversationBackdrop::paint(QPainter& painter, const QRect& area) const {
  painter.fillRect(area, plainColour());
  const QString address = config::wallpaperUrl();
  if (address.isEmpty() || area.isEmpty()) return;
  // Sizes go up in steps, so that resizing the window does not scale the
  // picture anew for every width it passes; the step's middle is shown.
  const QSize wanted = (QSizeF(area.size()) * m_surface->devicePixelRatioF()).toSize();
  const QSize asked((wanted.width() + kSizeStep - 1) / kSizeStep * kSizeStep,
                    (wanted.height() + kSizeStep - 1) / kSizeStep * kSizeStep);
  const QPixmap wallpaper = PictureCache::instance().pictureFor(address, asked, PictureFit::Cover);
  if (wallpaper.isNull()) return;
  const QRectF middle((asked.width() - wanted.width()) / 2.0, (asked.height() - wanted.height()) / 2.0, wanted.width(),
                      wanted.height());
  painter.save();
  const bool dark = AppTheme::current().dark;
  // The faint layer of the picture darkened by black: the black's share of it
  // first, then the picture's.
  if (dark) {
    painter.setOpacity(kWallpaperOpacity * kDarkening);
    painter.fillRect(area, Qt::black);
  }
  painter.setOpacity(kWallpaperOpacity * (dark ? 1 - kDarkening : 1.0));
  painter.drawPixmap(QRectF(area), wallpaper, middle);
  painter.restore();
}
