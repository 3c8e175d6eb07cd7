#pragma once

#include <QStyledItemDelegate>

#include "chat/forward/forward_look.h"
#include "records/chat_model.h"

// Paints one chosen chat in the strip above the forward page's message field:
// its avatar with a small round "x" badge, and the first word of its title
// under it. A click on the badge asks to un-choose the chat.
class ForwardChosenDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void setLook(const ForwardLook& look) { m_look = look; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

  // The item's height at the current look.
  int itemHeight() const;
  // Where an item of `itemRect` draws its avatar and its badge.
  QRectF avatarRect(const QRect& itemRect) const;
  QRectF badgeRect(const QRect& itemRect) const;

 signals:
  void removeRequested(const ChatKey& chat);

 private:
  ForwardLook m_look;
};
