#include "lists/conversation_backdrop.h"

#include <QPainter>
#include <QWidget>

#include "config/app_config.h"
#include "look/app_theme.h"
#include "services/picture_cache.h"

namespace {
constexpr double kWallpaperOpacity = 0.05;
constexpr double kDarkening = 0.7;  // black over the picture in the dark theme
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
  const qreal ratio = m_surface->devicePixelRatioF();
  const QPixmap wallpaper =
      PictureCache::instance().pictureFor(address, (QSizeF(area.size()) * ratio).toSize(), PictureFit::Cover);
  if (wallpaper.isNull()) return;
  painter.save();
  const bool dark = AppTheme::current().dark;
  // The faint layer of the picture darkened by black: the black's share of it
  // first, then the picture's.
  if (dark) {
    painter.setOpacity(kWallpaperOpacity * kDarkening);
    painter.fillRect(area, Qt::black);
  }
  painter.setOpacity(kWallpaperOpacity * (dark ? 1 - kDarkening : 1.0));
  painter.drawPixmap(area, wallpaper);
  painter.restore();
}
