#include "lists/chat_list_delegate.h"

#include <QPainter>
#include <QPainterPath>

#include "lists/chat_list_model.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"

namespace {

constexpr int kPadding = 12;
constexpr int kAvatar = 45;
constexpr int kGap = 16;
constexpr int kLineGap = 4;
const QColor kAccent = QColor::fromRgba(0xFF34B7F1);

struct RowFonts {
  QFont initials = AppTextStyles::text(18, QFont::DemiBold).font;
  QFont title = AppTextStyles::text(18, QFont::DemiBold).font;
  QFont time = AppTextStyles::text(12).font;
  QFont timeUnread = AppTextStyles::text(12, QFont::DemiBold).font;
  QFont message = AppTextStyles::text(16).font;
  QFont badge = AppTextStyles::text(13, QFont::DemiBold).font;
};

}  // namespace

QSize ChatListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  const RowFonts fonts;
  const int lines = QFontMetrics(fonts.title).height() + kLineGap + QFontMetrics(fonts.message).height();
  return {option.rect.width(), 2 * kPadding + std::max(kAvatar, lines)};
}

void ChatListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const ThemeData theme = AppTheme::current();
  const RowFonts fonts;
  const bool hovered = option.state & QStyle::State_MouseOver;
  const bool selected = option.state & QStyle::State_Selected;
  const QRect row = option.rect;

  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QColor background = theme.dark ? QColor(Qt::transparent) : QColor(Qt::white);
  if (hovered || selected)
    background = theme.dark ? AppTheme::withOpacity(Qt::white, 0.08) : AppTheme::withOpacity(kAccent, 0.08);
  painter->fillRect(row, background);
  painter->fillRect(QRect(row.left(), row.bottom(), row.width(), 1),
                    theme.dark ? QColor::fromRgba(0xFF424242) : QColor(Qt::white));

  // Avatar: the chat's own colour with its initials (pictures are the screen's business).
  const QRect avatar(row.left() + kPadding, row.top() + (row.height() - kAvatar) / 2, kAvatar, kAvatar);
  painter->setPen(Qt::NoPen);
  painter->setBrush(hovered ? AppTheme::withOpacity(kAccent, 0.9)
                            : AppTheme::getRandomColor(index.data(ChatListModel::ChatIdRole).toString()));
  painter->drawEllipse(avatar);
  painter->setPen(Qt::white);
  painter->setFont(fonts.initials);
  painter->drawText(avatar, Qt::AlignCenter, index.data(ChatListModel::InitialsRole).toString());

  const int textLeft = avatar.right() + 1 + kGap;
  const int textRight = row.right() - kPadding;
  const int titleHeight = QFontMetrics(fonts.title).height();
  const int messageHeight = QFontMetrics(fonts.message).height();
  const int top = row.top() + (row.height() - (titleHeight + kLineGap + messageHeight)) / 2;
  const qint64 unread = index.data(ChatListModel::UnreadCountRole).toLongLong();

  // Time at the right end of the first line.
  const QString time = index.data(ChatListModel::TimeTextRole).toString();
  const QFont& timeFont = unread > 0 || hovered ? fonts.timeUnread : fonts.time;
  const int timeWidth = time.isEmpty() ? 0 : QFontMetrics(timeFont).horizontalAdvance(time);
  painter->setFont(timeFont);
  painter->setPen(unread > 0 || hovered ? kAccent : AppTheme::grey());
  painter->drawText(QRect(textRight - timeWidth + 1, top, timeWidth, titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                    time);

  painter->setFont(fonts.title);
  painter->setPen(hovered || selected ? kAccent : AppTheme::getTextColor());
  const QRect titleRect(textLeft, top, textRight - textLeft - timeWidth - kGap + 1, titleHeight);
  painter->drawText(
      titleRect, Qt::AlignLeft | Qt::AlignVCenter,
      QFontMetrics(fonts.title)
          .elidedText(index.data(ChatListModel::TitleRole).toString(), Qt::ElideRight, titleRect.width()));

  // Badge at the right end of the second line: the count in full, however large.
  const int secondTop = top + titleHeight + kLineGap;
  int badgeWidth = 0;
  if (unread > 0) {
    const QString count = QString::number(unread);
    const QFontMetrics metrics(fonts.badge);
    const int height = metrics.height() + 4;
    badgeWidth = std::max(height, metrics.horizontalAdvance(count) + 12);
    const QRect badge(textRight - badgeWidth + 1, secondTop + (messageHeight - height) / 2, badgeWidth, height);
    painter->setPen(Qt::NoPen);
    painter->setBrush(hovered ? AppTheme::withOpacity(kAccent, 0.9) : kAccent);
    painter->drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter->setPen(Qt::white);
    painter->setFont(fonts.badge);
    painter->drawText(badge, Qt::AlignCenter, count);
  }

  QColor messageColor = theme.dark ? QColor::fromRgba(0xFFB0B0B0) : QColor::fromRgba(0xFF757575);
  if (hovered) messageColor = theme.dark ? QColor::fromRgba(0xFFE0E0E0) : AppTheme::withOpacity(kAccent, 0.8);
  painter->setFont(fonts.message);
  painter->setPen(messageColor);
  const QRect messageRect(textLeft, secondTop, textRight - textLeft - (badgeWidth ? badgeWidth + kGap : 0) + 1,
                          messageHeight);
  painter->drawText(
      messageRect, Qt::AlignLeft | Qt::AlignVCenter,
      QFontMetrics(fonts.message)
          .elidedText(index.data(ChatListModel::LastMessageRole).toString(), Qt::ElideRight, messageRect.width()));
  painter->restore();
}
