/*
 * Paints one item of the strip of chosen chats and turns a click on its badge into a request to
 * remove that chat. Painting and hit testing both take the badge from badgeRect, so the clickable
 * place follows the drawn one. The delegate changes no choice itself: it emits the chat's key and
 * leaves the rest to the receiver. itemHeight measures the same name font that paint uses.
 */
#include "chat/forward/forward_chosen_delegate.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "chat/forward/forward_avatar.h"
#include "chat/forward/forward_chat_list_model.h"
#include "look/app_text_styles.h"
#include "look/app_theme.h"

namespace {
constexpr double kItemWidth = 72;
constexpr double kChosenAvatar = 50;
constexpr double kBadge = 20;
constexpr double kTop = 8;
constexpr double kNameGap = 6;
constexpr double kNameSize = 12;

TextStyle nameStyle(const ForwardLook& look) {
  return AppTextStyles::text(look.w(kNameSize), QFont::Normal, AppTheme::current().bodyText);
}
}  // namespace

int ForwardChosenDelegate::itemHeight() const {
  // At scale 1 this is 8 + 50 + 6 + 8 = 72 plus the name's line height, rounded up so that the
  // name is not cut. The avatar counts by the width scale, as it is drawn, while the spacing goes
  // by the height scale.
  const QFontMetricsF name(nameStyle(m_look).font);
  return static_cast<int>(
      std::ceil(m_look.h(kTop) + m_look.w(kChosenAvatar) + m_look.h(kNameGap) + name.height() + m_look.h(kTop)));
}

QSize ForwardChosenDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
  return QSize(m_look.wi(kItemWidth), itemHeight());
}

QRectF ForwardChosenDelegate::avatarRect(const QRect& item) const {
  const double size = m_look.w(kChosenAvatar);
  // A 72-wide item from 0 has center 35, so at scale 1 the avatar runs from 35.5 - 25 = 10.5 to
  // 60.5.
  return QRectF(item.center().x() + 0.5 - size / 2, item.top() + m_look.h(kTop), size, size);
}

QRectF ForwardChosenDelegate::badgeRect(const QRect& item) const {
  // With that avatar, a 20 badge starts at 60.5 - 15 = 45.5 and at 8 - 5 = 3 from the top, so it
  // reaches 5 past the avatar's box on both sides.
  const QRectF avatar = avatarRect(item);
  const double size = m_look.w(kBadge);
  // On the avatar's upper right, reaching a little past its edge.
  return QRectF(avatar.right() - size * 0.75, avatar.top() - size * 0.25, size, size);
}

void ForwardChosenDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
  const ThemeData theme = AppTheme::current();
  const QRect item = option.rect;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const QRectF avatar = avatarRect(item);
  forward_avatar::paint(*painter, avatar, index.data(ForwardChatListModel::PictureRole).value<QImage>(),
                        index.data(ForwardChatListModel::InitialRole).toString());

  const QRectF badge = badgeRect(item);
  // The pen has the background's color, which draws a thin ring that sets the badge apart from the
  // picture under it.
  painter->setPen(QPen(theme.background, std::max(1.0, m_look.w(1.5))));
  painter->setBrush(QColor::fromRgba(0xFF616161));
  painter->drawEllipse(badge);
  // Each stroke of the "x" reaches a fifth of the badge from its center: 4 each way on a 20 badge.
  const double arm = badge.width() * 0.2;
  painter->setPen(QPen(Qt::white, std::max(1.2, m_look.w(1.6)), Qt::SolidLine, Qt::RoundCap));
  painter->drawLine(QPointF(badge.center().x() - arm, badge.center().y() - arm),
                    QPointF(badge.center().x() + arm, badge.center().y() + arm));
  painter->drawLine(QPointF(badge.center().x() + arm, badge.center().y() - arm),
                    QPointF(badge.center().x() - arm, badge.center().y() + arm));

  const TextStyle style = nameStyle(m_look);
  const QFontMetricsF metrics(style.font);
  // Two pixels stay free at either side, so the names of neighboring items do not touch.
  const QRectF nameBox(item.left() + 2, avatar.bottom() + m_look.h(kNameGap), item.width() - 4, metrics.height());
  painter->setFont(style.font);
  painter->setPen(style.color);
  painter->drawText(
      nameBox, Qt::AlignHCenter | Qt::AlignVCenter,
      metrics.elidedText(index.data(ForwardChatListModel::FirstWordRole).toString(), Qt::ElideRight, nameBox.width()));
  painter->restore();
}

bool ForwardChosenDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
  if (event->type() == QEvent::MouseButtonRelease) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    // A little room around the badge, which is small for a pointer.
    const double room = m_look.w(4);
    // At scale 1 the 20 badge takes clicks on a 28x28 square. The button's release counts,
    // wherever the press began.
    if (mouse->button() == Qt::LeftButton &&
        badgeRect(option.rect).adjusted(-room, -room, room, room).contains(mouse->position())) {
      // The key is sent rather than the row, since a row number in the strip need not be the row
      // in the full list. Returning true marks the event as handled.
      emit removeRequested(index.data(ForwardChatListModel::ChatKeyRole).value<ChatKey>());
      return true;
    }
  }
  return QStyledItemDelegate::editorEvent(event, model, option, index);
}
