#include "widgets/circle_avatar.h"

#include <QPainter>
#include <QPainterPath>

#include "widgets/network_picture.h"

CircleAvatar::CircleAvatar(int radius, const QColor& background, QWidget* parent)
    : QWidget(parent), m_background(background) {
  setFixedSize(2 * radius, 2 * radius);
}

void CircleAvatar::setText(const QString& text) {
  m_text = text;
  update();
}

void CircleAvatar::setPictureUrl(const QString& url) {
  delete m_loader;
  m_picture = QImage();
  update();
  if (url.isEmpty()) return;
  m_loader = new NetworkPicture(QUrl(url), this);
  connect(m_loader, &NetworkPicture::finished, this, [this](const QImage& picture) {
    m_loader->deleteLater();
    m_picture = picture;
    update();
  });
}

void CircleAvatar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  QPainterPath disc;
  disc.addEllipse(QRectF(rect()));
  painter.fillPath(disc, m_background);
  if (!m_picture.isNull()) {
    // The picture covers the disc, cut to its circle.
    painter.setClipPath(disc);
    const QSize covered = m_picture.size().scaled(size(), Qt::KeepAspectRatioByExpanding);
    painter.drawImage(QRect(QPoint((width() - covered.width()) / 2, (height() - covered.height()) / 2), covered),
                      m_picture);
    return;
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(rect(), Qt::AlignCenter, m_text);
}
