#pragma once

#include <QStyledItemDelegate>

#include "chat/forward/forward_look.h"

// Paints one chat of the forward page's list from ForwardChatListModel's
// roles: the avatar, the title with the last message under it, and the round
// check mark at the end; a chosen row lies on light blue. Every row has the
// same height.
class ForwardChatDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void setLook(const ForwardLook& look) { m_look = look; }
  const ForwardLook& look() const { return m_look; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // Where a row of `rowRect` draws its avatar and its check mark.
  QRectF avatarRect(const QRect& rowRect) const;
  QRectF checkRect(const QRect& rowRect) const;

 private:
  ForwardLook m_look;
};
