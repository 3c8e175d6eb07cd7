/*
 * Paints a round picture with an optional ring, and a person icon where `showsPersonIcon` asks for
 * it. Presses are read by PressAndHold and passed on as the circle's own signals. Addresses go
 * through `fetchPicture`, which keeps at most one request and stores its answer in `m_picture`; a
 * local picture is held apart in `m_local`, and painting asks `shownPicture` which to draw.
 */
#include "widgets/profile_picture_circle.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "look/app_icon.h"
#include "services/picture_cache.h"
#include "widgets/press_and_hold.h"

ProfilePictureCircle::ProfilePictureCircle(QWidget* parent) : QWidget(parent) {
  PressAndHold* press = PressAndHold::watch(this);
  connect(press, &PressAndHold::tapped, this, &ProfilePictureCircle::tapped);
  connect(press, &PressAndHold::longPressed, this, &ProfilePictureCircle::longPressed);
  setCursor(Qt::PointingHandCursor);
  setRadius(m_radius);
  // A new picture at the same address: the one shown stays until it is in.
  connect(&PictureCache::instance(), &PictureCache::forgotten, this, &ProfilePictureCircle::fetchPicture);
}

QSize ProfilePictureCircle::fullSize() const {
  // Rounded up so the edge is not cut: a radius of 70.3 with a ring of 4 needs 148.6 and gets 149.
  const int edge = int(std::ceil(2 * (m_radius + m_ring)));
  return {edge, edge};
}

void ProfilePictureCircle::setRadius(double radius, double ringWidth) {
  m_radius = std::max(radius, 0.0);
  m_ring = std::max(ringWidth, 0.0);
  resize(fullSize());
  update();
}

void ProfilePictureCircle::setColours(const QColor& background, const QColor& ring, const QColor& icon) {
  m_background = background;
  m_ringColour = ring;
  m_iconColour = icon;
  update();
}

void ProfilePictureCircle::setIconSize(double size) {
  m_iconSize = size;
  update();
}

void ProfilePictureCircle::setPictureUrl(const QString& url) {
  // The cache's `forgotten` signal goes to `fetchPicture` directly, past this check, since the
  // address is unchanged then.
  if (url == m_url) return;
  m_url = url;
  // Cleared at once, so the picture of the old address is not shown for the new one while it
  // loads.
  m_picture = QPixmap();
  update();
  fetchPicture();
}

void ProfilePictureCircle::fetchPicture() {
  // Ends the earlier request before starting another, so a late answer for an old address cannot
  // replace the newer picture. With an empty address this is all that happens.
  delete m_request;
  if (m_url.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  // In device pixels and without the ring: a radius of 70 on a screen with ratio 1.5 asks for 210.
  // Never 0, even with a radius of 0. The radius of this moment counts, as `setRadius` does not
  // fetch again.
  const int edge = std::max(1, int(std::ceil(2 * m_radius * ratio)));
  m_request = PictureCache::instance().request(m_url, QSize(edge, edge), PictureFit::Cover, this);
  connect(m_request, &PictureRequest::finished, this, [this](const QPixmap& picture) {
    m_request->deleteLater();
    // A null picture is stored as well and takes away the one shown before.
    m_picture = picture;
    update();
  });
}

void ProfilePictureCircle::setLocalPicture(const QPixmap& picture) {
  m_local = picture;
  update();
}

void ProfilePictureCircle::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  // Everything is drawn relative to the full size, so a shrunk circle keeps its proportions.
  const double factor = fullSize().width() > 0 ? width() / double(fullSize().width()) : 1.0;
  const QRectF outer(rect());
  // A circle with a full size of 148 shrunk to 74 has the factor 0.5, so its ring of 4 is drawn 2
  // wide.
  const double ring = m_ring * factor;
  if (ring > 0) {
    QPainterPath ringPath;
    ringPath.addEllipse(outer);
    painter.fillPath(ringPath, m_ringColour);
  }
  const QRectF discBox = outer.adjusted(ring, ring, -ring, -ring);
  QPainterPath disc;
  disc.addEllipse(discBox);
  // Filled before the picture, so the background shows through its transparent parts.
  painter.fillPath(disc, m_background);
  const QPixmap& shown = shownPicture();
  if (!shown.isNull()) {
    painter.setClipPath(disc);
    // A local picture may have any shape: it covers the disc, cut evenly.
    const QSizeF covered = QSizeF(shown.size()).scaled(discBox.size(), Qt::KeepAspectRatioByExpanding);
    // A picture of 200 by 100 on a disc of 140 grows to 280 by 140 and starts 70 to the left of
    // it; the clip cuts off both sides.
    const QRectF target(discBox.center() - QPointF(covered.width() / 2, covered.height() / 2), covered);
    painter.drawPixmap(target, shown, QRectF(shown.rect()));
    return;
  }
  if (showsPersonIcon()) AppIcon::paint(painter, discBox, QStringLiteral("person"), m_iconColour, m_iconSize * factor);
}
