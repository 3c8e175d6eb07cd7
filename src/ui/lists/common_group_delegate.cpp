#include "lists/common_group_delegate.h"

#include <QPainter>

#include "lists/common_groups_list_model.h"
#include "lists/round_avatar.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "look/appearance_state.h"
#include "look/focus_mark.h"

namespace {
constexpr int kPaddingX = 16;
constexpr int kPaddingY = 8;
constexpr int kGap = 16;
constexpr int kGroupLineGap = 2;
constexpr int kChevron = 24;
}  // namespace

CommonGroupDelegate::CommonGroupDelegate(RowPictureCache* pictures, QObject* parent)
    : QStyledItemDelegate(parent), m_pictures(pictures) {}

QRect CommonGroupDelegate::avatarRect(const QRect& row) const {
  const int diameter = qRound(m_look.avatarDiameter);
  return {row.left() + kPaddingX, row.top() + (row.height() - diameter) / 2, diameter, diameter};
}

QSize CommonGroupDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  const ThemeData theme = AppTheme::current();
  const double scale = AppearanceState::textScale();
  const int lines = QFontMetrics(theme.font(16 * m_look.sizeFactor * scale, QFont::DemiBold)).height() + kGroupLineGap +
                    QFontMetrics(theme.font(13 * m_look.sizeFactor * scale)).height();
  return {option.rect.width(), 2 * kPaddingY + std::max(qRound(m_look.avatarDiameter), lines)};
}

void CommonGroupDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const ThemeData theme = AppTheme::current();
  const double scale = AppearanceState::textScale();
  const QRect row = option.rect;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  if (option.state & QStyle::State_MouseOver) painter->fillRect(row, theme.hover);

  const QRect avatar = avatarRect(row);
  paintRoundAvatar(
      *painter, avatar,
      {AppTheme::getRandomColor(index.data(CommonGroupsListModel::ColourKeyRole).toString()),
       index.data(CommonGroupsListModel::PictureRole).toString(),
       index.data(CommonGroupsListModel::InitialRole).toString(), theme.font(22 * m_look.sizeFactor * scale), true},
      m_pictures, m_look.pictureDiameter);

  const int textLeft = avatar.right() + 1 + kGap;
  const int textRight = row.right() - kPaddingX - kChevron - 8;
  const QFont nameFont = theme.font(16 * m_look.sizeFactor * scale, QFont::DemiBold);
  const QFont messageFont = theme.font(13 * m_look.sizeFactor * scale);
  const int nameHeight = QFontMetrics(nameFont).height();
  const int messageHeight = QFontMetrics(messageFont).height();
  const int top = row.top() + (row.height() - nameHeight - kGroupLineGap - messageHeight) / 2;
  const int width = std::max(0, textRight - textLeft);
  painter->setFont(nameFont);
  painter->setPen(AppTheme::getTextColor(true));
  painter->drawText(QRect(textLeft, top, width, nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideRight, width));
  painter->setFont(messageFont);
  painter->setPen(AppTheme::getTextColor(false));
  const QString message = index.data(CommonGroupsListModel::LastMessageRole).toString().simplified();
  painter->drawText(QRect(textLeft, top + nameHeight + kGroupLineGap, width, messageHeight),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(messageFont).elidedText(message, Qt::ElideRight, width));

  const QRectF chevron(row.right() - kPaddingX - kChevron, row.top() + (row.height() - kChevron) / 2.0, kChevron,
                       kChevron);
  AppIcon::paint(*painter, chevron, QStringLiteral("chevron_right"), AppTheme::getTextColor(false), kChevron);
  if (option.state & QStyle::State_HasFocus) paintFocusMark(*painter, row);
  painter->restore();
}
