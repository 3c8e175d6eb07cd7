#include "lists/chat_list_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "lists/chat_list_model.h"
#include "lists/row_picture_cache.h"
#include "look/app_theme.h"

namespace {

constexpr int kLineGap = 4;
const QColor kAccent = QColor::fromRgba(0xFF34B7F1);

struct RowFonts {
  QFont initials, title, titleHovered, time, timeStrong, message, messageHovered, badge, badgeHovered;
};

}  // namespace

namespace {

RowFonts rowFonts(const ThemeData& theme, double initials, double title, double time, double message, double badge) {
  return {theme.font(initials, QFont::DemiBold), theme.font(title, QFont::DemiBold),
          theme.font(title, QFont::Bold),        theme.font(time),
          theme.font(time, QFont::DemiBold),     theme.font(message),
          theme.font(message, QFont::Medium),    theme.font(badge, QFont::DemiBold),
          theme.font(badge, QFont::Bold)};
}

}  // namespace

QRect ChatListDelegate::avatarRect(const QRect& row) const {
  const int padding = qRound(size(16, 12));
  const int avatar = qRound(size(45, 40));
  return {row.left() + padding, row.top() + (row.height() - avatar) / 2, avatar, avatar};
}

QSize ChatListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  const ThemeData theme = AppTheme::current();
  const int lines = QFontMetrics(theme.font(size(18, 16), QFont::Bold)).height() + kLineGap +
                    QFontMetrics(theme.font(size(16, 13), QFont::Medium)).height();
  const int padding = qRound(size(12, 10));
  return {option.rect.width(), 2 * padding + std::max(qRound(size(45, 40)), lines)};
}

void ChatListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const ThemeData theme = AppTheme::current();
  const RowFonts fonts = rowFonts(theme, size(18, 13), size(18, 16), size(12, 11), size(16, 13), size(13, 11));
  const bool hovered = option.state & QStyle::State_MouseOver;
  const QString chatId = index.data(ChatListModel::ChatIdRole).toString();
  const bool selected = !m_selectedChatId.isEmpty() && chatId == m_selectedChatId;
  const QRect row = option.rect;
  const int padding = qRound(size(16, 12));
  const int gap = qRound(size(16, 12));

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QColor background = theme.dark ? QColor(Qt::transparent) : QColor(Qt::white);
  if (hovered || selected)
    background = theme.dark ? AppTheme::withOpacity(Qt::white, 0.08) : AppTheme::withOpacity(kAccent, 0.08);
  painter->fillRect(row, background);
  painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1),
                    theme.dark ? QColor::fromRgba(0xFF424242) : QColor(Qt::white));

  // Avatar: the chat's picture when it has one that arrived, else its colour with the initials.
  const QRect avatar = avatarRect(row);
  if (hovered) {
    // A soft glow of the accent around the avatar.
    painter->setPen(Qt::NoPen);
    for (int ring = 4; ring >= 1; --ring) {
      painter->setBrush(AppTheme::withOpacity(kAccent, 0.06 * (5 - ring)));
      painter->drawEllipse(avatar.adjusted(-ring, -ring, ring, ring));
    }
  }
  painter->setPen(Qt::NoPen);
  painter->setBrush(hovered ? AppTheme::withOpacity(kAccent, 0.9) : AppTheme::getRandomColor(chatId));
  painter->drawEllipse(avatar);
  const QString image = index.data(ChatListModel::ImageRole).toString();
  if (!image.isEmpty()) {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QImage picture = m_pictures ? m_pictures->circle(image, qRound(avatar.width() * ratio)) : QImage();
    if (!picture.isNull()) painter->drawImage(avatar, picture);
  } else {
    painter->setPen(Qt::white);
    painter->setFont(fonts.initials);
    painter->drawText(avatar, Qt::AlignCenter, index.data(ChatListModel::InitialsRole).toString());
  }

  const int textLeft = avatar.right() + 1 + gap;
  const int textRight = row.right() - padding;
  const QFont& titleFont = hovered ? fonts.titleHovered : fonts.title;
  const QFont& messageFont = hovered ? fonts.messageHovered : fonts.message;
  const int titleHeight = QFontMetrics(titleFont).height();
  const int messageHeight = QFontMetrics(messageFont).height();
  const int top = row.top() + (row.height() - (titleHeight + kLineGap + messageHeight)) / 2;
  const qint64 unread = index.data(ChatListModel::UnreadCountRole).toLongLong();

  // Time at the right end of the first line.
  const QString time = index.data(ChatListModel::TimeTextRole).toString();
  const QFont& timeFont = unread > 0 || hovered ? fonts.timeStrong : fonts.time;
  const int timeWidth = time.isEmpty() ? 0 : QFontMetrics(timeFont).horizontalAdvance(time);
  painter->setFont(timeFont);
  painter->setPen(unread > 0 || hovered ? kAccent : AppTheme::grey());
  painter->drawText(QRect(textRight - timeWidth + 1, top, timeWidth, titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                    time);

  painter->setFont(titleFont);
  painter->setPen(hovered || selected ? kAccent : AppTheme::getTextColor());
  const QRect titleRect(textLeft, top, std::max(0, textRight - textLeft - timeWidth - gap + 1), titleHeight);
  painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(titleFont).elidedText(index.data(ChatListModel::TitleRole).toString(), Qt::ElideRight,
                                                       titleRect.width()));

  // Badge at the right end of the second line: the count in full, however large.
  const int secondTop = top + titleHeight + kLineGap;
  int badgeWidth = 0;
  if (unread > 0) {
    const QString count = QString::number(unread);
    const QFont& badgeFont = hovered ? fonts.badgeHovered : fonts.badge;
    const QFontMetrics metrics(badgeFont);
    const int height = metrics.height() + 4;
    badgeWidth = std::max(height, metrics.horizontalAdvance(count) + 12);
    const QRect badge(textRight - badgeWidth + 1, secondTop + (messageHeight - height) / 2, badgeWidth, height);
    painter->setPen(Qt::NoPen);
    painter->setBrush(hovered ? AppTheme::withOpacity(kAccent, 0.9) : kAccent);
    painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter->setPen(Qt::white);
    painter->setFont(badgeFont);
    painter->drawText(badge, Qt::AlignCenter, count);
  }

  QColor messageColor = theme.dark ? QColor::fromRgba(0xFFB0B0B0) : QColor::fromRgba(0xFF757575);
  if (hovered) messageColor = theme.dark ? QColor::fromRgba(0xFFE0E0E0) : AppTheme::withOpacity(kAccent, 0.8);
  painter->setFont(messageFont);
  painter->setPen(messageColor);
  const QRect messageRect(textLeft, secondTop,
                          std::max(0, textRight - textLeft - (badgeWidth ? badgeWidth + gap : 0) + 1), messageHeight);
  painter->drawText(
      messageRect, Qt::AlignLeft | Qt::AlignVCenter,
      QFontMetrics(messageFont)
          .elidedText(index.data(ChatListModel::LastMessageRole).toString(), Qt::ElideRight, messageRect.width()));
  painter->restore();
}
