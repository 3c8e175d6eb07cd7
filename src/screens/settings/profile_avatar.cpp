/*
 * Draws a round avatar in one of four looks, chosen at paint time from the busy flag, the loaded
 * picture and the address. Setting a new address drops the old picture and starts a request whose
 * result is stored and repainted when it arrives. The cache's forgotten signal runs the same fetch
 * again, but keeps the present picture until the new one is there.
 */
#include "settings/profile_avatar.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QUrl>

#include "look/app_icon.h"
#include "look/app_theme.h"
#include "services/picture_cache.h"
#include "widgets/network_picture.h"
#include "widgets/progress_ring.h"

namespace {
const QColor kDisc = QColor::fromRgba(0xFFE0E0E0);
constexpr int kRingEdge = 20;
}  // namespace

ProfileAvatar::ProfileAvatar(QWidget* parent) : QWidget(parent), m_ring(new ProgressRing(AppTheme::blue(), 2, this)) {
  m_ring->setFixedSize(kRingEdge, kRingEdge);
  m_ring->hide();
  setDiameter(m_diameter);
  // A new picture at the same address is fetched again.
  connect(&PictureCache::instance(), &PictureCache::forgotten, this, &ProfileAvatar::fetchPicture);
}

void ProfileAvatar::setDiameter(double diameter) {
  m_diameter = diameter;
  // Rounds up so that a fractional diameter still fits: 70.5 gives a widget of 71 pixels.
  const int edge = static_cast<int>(std::ceil(diameter));
  setFixedSize(edge, edge);
  m_ring->move((edge - kRingEdge) / 2, (edge - kRingEdge) / 2);
  update();
}

void ProfileAvatar::setIconSize(double size) {
  m_iconSize = size;
  update();
}

void ProfileAvatar::setPictureUrl(const std::optional<QString>& url) {
  if (url == m_url) return;
  m_url = url;
  m_picture = {};
  fetchPicture();
  update();
}

void ProfileAvatar::fetchPicture() {
  // Only the latest request may deliver: deleting the former one ends its connection, and the
  // QPointer is null if that request is already gone or was never made.
  delete m_request;
  if (!m_url) return;
  m_request = new NetworkPicture(QUrl(*m_url), this);
  connect(m_request, &NetworkPicture::finished, this, [this](const QImage& image) {
    m_picture = image;
    update();
  });
}

void ProfileAvatar::setBusy(bool busy) {
  m_busy = busy;
  m_ring->setVisible(busy);
  update();
}

void ProfileAvatar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF disc(0, 0, m_diameter, m_diameter);
  QPainterPath circle;
  circle.addEllipse(disc);
  painter.fillPath(circle, kDisc);
  if (m_busy) return;
  if (!m_picture.isNull()) {
    painter.setClipPath(circle);
    // A 200 x 100 picture on a disc of 70 becomes 140 x 70 and is drawn from x = -35, so its
    // middle shows and the clip removes the rest.
    const QImage covering =
        m_picture.scaled(disc.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    painter.drawImage(QPointF(disc.center().x() - covering.width() / 2.0, disc.center().y() - covering.height() / 2.0),
                      covering);
    return;
  }
  if (!m_url) AppIcon::paint(painter, disc, QStringLiteral("person"), Qt::black, m_iconSize);
}
