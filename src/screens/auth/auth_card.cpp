/*
 * Paints a rounded card with a soft shadow built from stacked translucent shapes. The look set by
 * the caller decides both the content margins and the painted face, which share one margin so that
 * child widgets stay off the shadow.
 */
#include "auth/auth_card.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "look/app_theme.h"

namespace {
constexpr double kCardRadius = 20;
constexpr double kCardShadowBlur = 12;
constexpr int kShadowSteps = 8;
}  // namespace

AuthCard::AuthCard(QWidget* parent) : QWidget(parent) {}

void AuthCard::setLook(bool withBackground, double scale) {
  m_background = withBackground;
  m_scale = scale;
  const int margin = shadowMargin();
  setContentsMargins(margin, margin, margin, margin);
  update();
}

// Rounded up to whole pixels: scale 1 gives 12, scale 1.2 gives 15 from 14.4. Without a background
// it is 0, so the form uses the full width.
int AuthCard::shadowMargin() const { return m_background ? static_cast<int>(std::ceil(kCardShadowBlur * m_scale)) : 0; }

void AuthCard::paintEvent(QPaintEvent*) {
  if (!m_background) return;
  const ThemeData theme = AppTheme::current();
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const double margin = shadowMargin();
  const QRectF face = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
  const double radius = kCardRadius * m_scale;
  // A soft shadow: rings of the shadow colour, fainter the further out, a little below the face.
  QColor ring = theme.shadow;
  const double alpha = ring.alphaF();
  painter.setPen(Qt::NoPen);
  // From the widest ring inwards: the rings overlap, so the shadow grows denser towards the face.
  for (int step = kShadowSteps; step >= 1; --step) {
    const double spread = margin * step / kShadowSteps;
    // Of the theme's shadow opacity, the outermost ring (step 8) gets about 4 % and the innermost
    // about 36 %.
    ring.setAlphaF(alpha * (1.0 - double(step) / (kShadowSteps + 1)) / 2.5);
    QPainterPath path;
    path.addRoundedRect(face.adjusted(-spread, -spread * 0.5, spread, spread * 1.2), radius + spread, radius + spread);
    painter.fillPath(path, ring);
  }
  QPainterPath card;
  card.addRoundedRect(face, radius, radius);
  painter.fillPath(card, AppTheme::withOpacity(theme.surface, 0.95));
}
