#include "widgets/cors_image.h"

#include <QPainter>

#include "look/app_icon.h"
#include "look/app_theme.h"
#include "widgets/network_picture.h"

CORSImage::CORSImage(const QString& url, double width, double height, QWidget* parent) : QWidget(parent), m_url(url) {
  setFixedSize(qMax(1, qRound(width)), qMax(1, qRound(height)));
  m_loader = new NetworkPicture(QUrl(url), this);
  connect(m_loader, &NetworkPicture::finished, this, &CORSImage::onPicture);
}

void CORSImage::onPicture(const QImage& image) {
  m_loader->deleteLater();
  m_image = image;
  m_state = image.isNull() ? State::Failed : State::Loaded;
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
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const QSize fitted = m_image.size().scaled(size(), Qt::KeepAspectRatio);
  const QRect target(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
  painter.drawImage(target, m_image);
}
