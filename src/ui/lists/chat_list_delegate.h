#pragma once

#include <QStyledItemDelegate>

// Paints one row of the chat list straight from ChatListModel's roles: the
// avatar (a coloured circle with the initials), the title with the time at its
// right, and under it the last message with the unread badge. Every row has
// the same height, so the view can lay out thousands of rows at once.
class ChatListDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
