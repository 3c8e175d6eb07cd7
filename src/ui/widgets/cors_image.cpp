/*
 * Requests one picture on construction and paints nothing, the picture or a failure sign,
 * depending on m_state. The finished request leads to onPicture(), which stores the outcome before
 * it emits stateChanged(), so listeners already find the new state and picture.
 */
#include "widgets/cors_image.h"

#include <QPainter>

#include "look/app_icon.h"
#include "look/app_theme.h"
#include "services/picture_cache.h"

CORSImage::CORSImage(const QString& url, double width, double height, QWidget* parent) : QWidget(parent), m_url(url) {
  // The box is fixed before the request because the request reads size(); a width of 0.3 still
  // becomes 1.
  setFixedSize(qMax(1, qRound(width)), qMax(1, qRound(height)));
  m_request = PictureCache::instance().request(url, size() * devicePixelRatioF(), PictureFit::Inside, this);
  connect(m_request, &PictureRequest::finished, this, &CORSImage::onPicture);
}

void CORSImage::onPicture(const QPixmap& picture) {
  m_request->deleteLater();
  m_picture = picture;
  m_picture.setDevicePixelRatio(devicePixelRatioF());
  // A null picture is how a failed request shows itself here.
  m_state = picture.isNull() ? State::Failed : State::Loaded;
  update();
  emit stateChanged(m_state);
}

void CORSImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_state == State::Failed) {
    painter.fillRect(rect(), QColor::fromRgba(0xFFEEEEEE));
    const double iconSize = qMin(24, qMin(width(), height()));
    AppIcon::paint(painter, rect(), QStringLiteral("broken_image"), AppTheme::grey(), iconSize);
    return;
  }
  if (m_state != State::Loaded) return;
  // A picture of 200 by 100 pixels at a ratio of 2 counts as 100 by 50, and in a box of 100 by 100
  // it is drawn at (0, 25).
  const QSize fitted = m_picture.deviceIndependentSize().toSize();
  painter.drawPixmap(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), m_picture);
}
