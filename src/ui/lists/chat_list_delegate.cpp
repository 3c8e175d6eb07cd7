#include "lists/chat_list_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "lists/chat_list_model.h"
#include "lists/round_avatar.h"
#include "lists/row_effects.h"
#include "lists/row_picture_cache.h"
#include "look/app_theme.h"
#include "support/bidi_isolation.h"

namespace {

constexpr int kLineGap = 4;
const QColor kAccent = QColor::fromRgba(0xFF34B7F1);

// `from` turned `amount` of the way to `to`. Colours of different opacity
// are mixed as they would cover what lies below (premultiplied), so a plain
// colour fading into a faint tint passes through no stronger colour.
QColor mix(const QColor& from, const QColor& to, double amount) {
  const double alpha = from.alphaF() + (to.alphaF() - from.alphaF()) * amount;
  if (alpha <= 0) return QColor(Qt::transparent);
  const auto channel = [&](double a, double b) {
    return float((a * from.alphaF() + (b * to.alphaF() - a * from.alphaF()) * amount) / alpha);
  };
  return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                          channel(from.blueF(), to.blueF()), float(alpha));
}

// `font` at the weight `amount` of the way from `plain` to `hovered`.
QFont weighted(QFont font, QFont::Weight plain, QFont::Weight hovered, double amount) {
  font.setWeight(QFont::Weight(qRound(int(plain) + (int(hovered) - int(plain)) * amount)));
  return font;
}

}  // namespace

QRect ChatListDelegate::avatarRect(const QRect& row) const {
  const int padding = qRound(size(16, 12));
  const int avatar = qRound(size(45, 40));
  return {row.left() + padding, row.top() + (row.height() - avatar) / 2, avatar, avatar};
}

QSize ChatListDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  const ThemeData theme = AppTheme::current();
  const int lines = QFontMetrics(theme.font(textSize(18, 16), QFont::Bold)).height() + kLineGap +
                    QFontMetrics(theme.font(textSize(16, 13), QFont::Medium)).height();
  const int padding = qRound(size(12, 10));
  // No width of its own: a row is as wide as the list shows it, so a width
  // measured before the scroll bar came can never make the list scroll sideways.
  return {0, 2 * padding + std::max(qRound(size(45, 40)), lines)};
}

void ChatListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const ThemeData theme = AppTheme::current();
  const QString chatId = index.data(ChatListModel::ChatIdRole).toString();
  const QString key = index.data(ChatListModel::KeyRole).toString();
  // How far the row shows its hovered look: every hovered colour, weight and glow is this share of the way there.
  const double h = m_effects ? m_effects->hoverAmount(key) : (option.state & QStyle::State_MouseOver ? 1.0 : 0.0);
  const bool selected = m_selectedChat && key == m_selectedChat->text();
  const QRect row = option.rect;
  const int padding = qRound(size(16, 12));
  const int gap = qRound(size(16, 12));

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QColor tinted = theme.dark ? AppTheme::withOpacity(Qt::white, 0.08) : AppTheme::withOpacity(kAccent, 0.08);
  const QColor plain = theme.dark ? QColor(Qt::transparent) : QColor(Qt::white);
  painter->fillRect(row, selected ? tinted : mix(plain, tinted, h));
  if (m_effects) {
    if (const std::optional<RowEffects::Ripple> ripple = m_effects->ripple(key)) {
      painter->save();
      painter->setClipRect(row);
      painter->setPen(Qt::NoPen);
      painter->setBrush(AppTheme::withOpacity(theme.primary, 0.2 * ripple->opacity));
      painter->drawEllipse(ripple->centre + QPointF(row.topLeft()), ripple->radius, ripple->radius);
      painter->restore();
    }
  }
  painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1),
                    theme.dark ? QColor::fromRgba(0xFF424242) : QColor(Qt::white));
  if (option.state & QStyle::State_HasFocus) {
    // The keyboard's current row: Enter opens it, the arrows move it.
    painter->setPen(QPen(kAccent, 2));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(row).adjusted(1, 1, -1, -1));
  }

  // Avatar: the chat's picture when it has one that arrived, else its colour with the initials.
  const QRect avatar = avatarRect(row);
  painter->setPen(Qt::NoPen);
  if (h > 0) {
    // A soft glow of the accent around the avatar.
    for (int ring = 4; ring >= 1; --ring) {
      painter->setBrush(AppTheme::withOpacity(kAccent, 0.06 * (5 - ring) * h));
      painter->drawEllipse(avatar.adjusted(-ring, -ring, ring, ring));
    }
  }
  // A picture that has not come, or never comes, leaves the initials of a chat without one.
  paintRoundAvatar(*painter, avatar,
                   {.colour = mix(AppTheme::getRandomColor(chatId), AppTheme::withOpacity(kAccent, 0.9), h),
                    .picture = index.data(ChatListModel::ImageRole).toString(),
                    .initial = index.data(ChatListModel::InitialsRole).toString(),
                    .initialFont = theme.font(textSize(18, 13), QFont::DemiBold),
                    .initialUntilPictureShows = true},
                   m_pictures);

  const int textLeft = avatar.right() + 1 + gap;
  const int textRight = row.right() - padding;
  const QFont titleFont = weighted(theme.font(textSize(18, 16)), QFont::DemiBold, QFont::Bold, h);
  const QFont messageFont = weighted(theme.font(textSize(16, 13)), QFont::Normal, QFont::Medium, h);
  const int titleHeight = QFontMetrics(titleFont).height();
  const int messageHeight = QFontMetrics(messageFont).height();
  const int top = row.top() + (row.height() - (titleHeight + kLineGap + messageHeight)) / 2;
  const qint64 unread = index.data(ChatListModel::UnreadCountRole).toLongLong();

  // Time at the right end of the first line; an unread count keeps it strong.
  const QString time = index.data(ChatListModel::TimeTextRole).toString();
  const double strong = unread > 0 ? 1.0 : h;
  const QFont timeFont = weighted(theme.font(textSize(12, 11)), QFont::Normal, QFont::DemiBold, strong);
  const int timeWidth = time.isEmpty() ? 0 : QFontMetrics(timeFont).horizontalAdvance(time);
  painter->setFont(timeFont);
  painter->setPen(mix(AppTheme::grey(), kAccent, strong));
  painter->drawText(QRect(textRight - timeWidth + 1, top, timeWidth, titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                    time);

  painter->setFont(titleFont);
  painter->setPen(selected ? kAccent : mix(AppTheme::getTextColor(), kAccent, h));
  const QRect titleRect(textLeft, top, std::max(0, textRight - textLeft - timeWidth - gap + 1), titleHeight);
  painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(titleFont).elidedText(index.data(ChatListModel::TitleRole).toString(), Qt::ElideRight,
                                                       titleRect.width()));

  // Badge at the right end of the second line: the count in full, however large.
  const int secondTop = top + titleHeight + kLineGap;
  int badgeWidth = 0;
  if (unread > 0) {
    const QString count = QString::number(unread);
    const QFont badgeFont = weighted(theme.font(textSize(13, 11)), QFont::DemiBold, QFont::Bold, h);
    const QFontMetrics metrics(badgeFont);
    const int height = metrics.height() + 4;
    badgeWidth = std::max(height, metrics.horizontalAdvance(count) + 12);
    const QRect badge(textRight - badgeWidth + 1, secondTop + (messageHeight - height) / 2, badgeWidth, height);
    painter->setPen(Qt::NoPen);
    if (h > 0) {
      for (int ring = 3; ring >= 1; --ring) {
        painter->setBrush(AppTheme::withOpacity(kAccent, 0.06 * (4 - ring) * h));
        painter->drawRoundedRect(badge.adjusted(-ring, -ring, ring, ring), height / 2.0 + ring, height / 2.0 + ring);
      }
    }
    painter->setBrush(mix(kAccent, AppTheme::withOpacity(kAccent, 0.9), h));
    painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter->setPen(Qt::white);
    painter->setFont(badgeFont);
    painter->drawText(badge, Qt::AlignCenter, count);
  }

  const QColor messagePlain = theme.dark ? QColor::fromRgba(0xFFB0B0B0) : QColor::fromRgba(0xFF757575);
  const QColor messageHovered = theme.dark ? QColor::fromRgba(0xFFE0E0E0) : AppTheme::withOpacity(kAccent, 0.8);
  painter->setFont(messageFont);
  painter->setPen(mix(messagePlain, messageHovered, h));
  const QRect messageRect(textLeft, secondTop,
                          std::max(0, textRight - textLeft - (badgeWidth ? badgeWidth + gap : 0) + 1), messageHeight);
  painter->drawText(messageRect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(messageFont)
                        .elidedText(bidiIsolated(index.data(ChatListModel::LastMessageRole).toString()), Qt::ElideRight,
                                    messageRect.width()));
  painter->restore();
}
