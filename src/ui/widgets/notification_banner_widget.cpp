/*
 * Draws a banner card that slides and fades in, reads presses as taps or swipes, and slides out
 * again. One animation drives both ways: its value goes into `m_progress`, from which the opacity
 * is set and `place` computes the position. The mouse handlers collect samples through `record`,
 * and the release decides between dismissing and running the tap callback. `dismiss` works once:
 * it reverses the animation and leaves the final callback to Clock.
 */
#include "widgets/notification_banner_widget.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "look/app_icon.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"
#include "support/avatar_initials.h"
#include "support/clock.h"
#include "widgets/circle_avatar.h"
#include "widgets/eliding_label.h"
#include "widgets/plain_label.h"

namespace {
constexpr int kSideInset = 12;
constexpr int kTopInset = 8;
constexpr int kAvatarRadius = 22;
constexpr int kCloseSize = 18;
// In milliseconds, the unit of the mouse events' timestamps.
constexpr quint64 kVelocityWindowMs = 100;
}  // namespace

NotificationBannerWidget::NotificationBannerWidget(const QString& userFullName, const QString& message,
                                                   const QString& senderProfileThumbnail, std::function<void()> onTap,
                                                   std::function<void()> onDismiss, QWidget* window)
    : QWidget(window),
      m_avatar(new CircleAvatar(kAvatarRadius, AppTheme::blue())),
      m_name(new ElidingLabel(userFullName)),
      m_message(new ElidingLabel(message)),
      m_close(new PlainLabel),
      m_onTap(std::move(onTap)),
      m_onDismiss(std::move(onDismiss)),
      m_appear(new QVariantAnimation(this)) {
  if (senderProfileThumbnail.isEmpty())
    m_avatar->setText(initialOf(userFullName));
  else
    m_avatar->setPictureUrl(senderProfileThumbnail);
  AppTextStyles::apply(m_avatar, AppTextStyles::text(16, QFont::Bold, Qt::white));
  AppTextStyles::apply(m_name, AppTextStyles::text(15, QFont::Bold, Qt::white));
  AppTextStyles::apply(m_message, AppTextStyles::text(13, QFont::Normal, QColor::fromRgba(0xFFBDBDBD)));
  m_close->setPixmap(
      AppIcon::icon(QStringLiteral("close"), QColor::fromRgba(0xFF757575), kCloseSize).pixmap(kCloseSize, kCloseSize));

  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 12, 16, 12);
  row->setSpacing(12);
  row->addWidget(m_avatar, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  // The labels have no parent yet; the card becomes their parent when this layout joins the row
  // below.
  texts->addWidget(m_name);
  texts->addWidget(m_message);
  row->addLayout(texts, 1);
  row->addWidget(m_close, 0, Qt::AlignVCenter);
  // The card takes every press itself, also those on its parts.
  for (QWidget* part : std::initializer_list<QWidget*>{m_avatar, m_name, m_message, m_close})
    part->setAttribute(Qt::WA_TransparentForMouseEvents);

  setGraphicsEffect(new QGraphicsOpacityEffect);
  m_appear->setDuration(kAnimationMs);
  m_appear->setStartValue(0.0);
  m_appear->setEndValue(1.0);
  // The opacity follows the raw progress, while `place` eases it for the movement. The cast fails
  // harmlessly when the effect in place is not the fade.
  connect(m_appear, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
    m_progress = value.toDouble();
    if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect())) fade->setOpacity(m_progress);
    place();
  });
  // The animation also finishes after sliding out; the flag keeps the shadow from replacing the
  // fade then, which would make the card opaque again.
  connect(m_appear, &QVariantAnimation::finished, this, [this] {
    if (!m_dismissing) showShadow();
  });
  window->installEventFilter(this);
  // Progress is still 0, so the card gets its start position above its place before the animation
  // runs.
  place();
  m_appear->start();
}

QString NotificationBannerWidget::initialOf(const QString& userFullName) {
  return avatar_initials::firstLetter(userFullName, QStringLiteral("?"));
}

QWidget* NotificationBannerWidget::closeSymbol() const { return m_close; }

void NotificationBannerWidget::showShadow() {
  // A widget carries one effect: the fade while moving, the shadow while in place.
  ShadowSpec{AppTheme::withOpacity(Qt::black, 0.30), QPointF(0, 4), 12}.applyTo(this);
}

// Later calls return at once, so a second swipe or a press on the close symbol during the slide
// out cannot run `m_onDismiss` twice.
void NotificationBannerWidget::dismiss() {
  if (m_dismissing) return;
  m_dismissing = true;
  // Setting an effect deletes the one before, be it the shadow or the first fade. The new one
  // starts at the current progress, so a card dismissed halfway in does not jump in opacity.
  auto* fade = new QGraphicsOpacityEffect;
  fade->setOpacity(m_progress);
  setGraphicsEffect(fade);
  m_appear->setDirection(QAbstractAnimation::Backward);
  // A running animation turns round where it is. A finished one has to be started again, and going
  // backward it starts from its end value.
  if (m_appear->state() != QAbstractAnimation::Running) m_appear->start();
  // The wait is the full duration even when the way back is shorter: dismissed 140 ms into the
  // slide in, the card is out after another 140 ms, but the callback comes after 350. The QPointer
  // covers a card destroyed in the meantime.
  Clock::current().callAfter(std::chrono::milliseconds(kAnimationMs), [self = QPointer(this)] {
    if (self && self->m_onDismiss) self->m_onDismiss();
  });
}

void NotificationBannerWidget::place() {
  QWidget* window = parentWidget();
  const int width = qMax(0, window->width() - 2 * kSideInset);
  const int height = sizeHint().height();
  const double eased = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_progress);
  // With a height of 70, progress 0 gives y = 8 - 70 = -62. Progress 0.5 eases to 0.875 and gives
  // 8 - 9 = -1, and progress 1 gives the resting place, 8.
  const int y = kTopInset - qRound((1 - eased) * height);
  setGeometry(kSideInset, y, width, height);
}

void NotificationBannerWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath card;
  card.addRoundedRect(QRectF(rect()), 16, 16);
  painter.fillPath(card, QColor::fromRgba(0xFF212121));
}

// The window's resize is only observed: returning false lets the window handle it as usual. The
// width follows at once, also in the middle of a slide.
bool NotificationBannerWidget::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize) place();
  return false;
}

void NotificationBannerWidget::record(const QMouseEvent* event) {
  m_samples.push_back(Sample{event->timestamp(), event->position().y()});
  // Drops samples older than the window, but never the newest. With samples at 0, 50, 90 and 160
  // ms, the first two go and 90 and 160 stay. After a rest of 150 ms before the release, only the
  // release itself is left.
  while (m_samples.size() > 1 && m_samples.back().timestamp - m_samples.front().timestamp > kVelocityWindowMs)
    m_samples.pop_front();
}

double NotificationBannerWidget::releaseVelocity() const {
  // Over the last moments of the drag: a finger that rested before letting go has no velocity.
  if (m_samples.size() < 2) return 0;
  const Sample& first = m_samples.front();
  const Sample& last = m_samples.back();
  // At least 1, so two samples with the same timestamp do not divide by zero.
  const double elapsed = static_cast<double>(qMax<quint64>(1, last.timestamp - first.timestamp));
  // In pixels per millisecond, negative when moving up: from y 40 to y 10 in 60 ms is -0.5.
  return (last.y - first.y) / elapsed;
}

void NotificationBannerWidget::mousePressEvent(QMouseEvent* event) {
  m_pressPosition = event->position();
  m_dragging = false;
  m_samples.clear();
  record(event);
  event->accept();
}

void NotificationBannerWidget::mouseMoveEvent(QMouseEvent* event) {
  record(event);
  // Once set, the flag stays until the next press, so a drag that returns to its start does not
  // become a tap.
  if ((event->position() - m_pressPosition).manhattanLength() > QApplication::startDragDistance()) m_dragging = true;
  event->accept();
}

void NotificationBannerWidget::mouseReleaseEvent(QMouseEvent* event) {
  record(event);
  event->accept();
  if (m_dragging) {
    // Any upward speed at the release is enough. A drag that ends downward, sideways or at rest
    // leaves the card in place and runs no callback.
    if (releaseVelocity() < 0) dismiss();
    return;
  }
  // The parts let mouse events through, so the close symbol is found by its geometry, which is in
  // the card's coordinates like the event's position.
  if (m_close->geometry().contains(event->position().toPoint()))
    dismiss();
  else if (m_onTap)
    m_onTap();
}
