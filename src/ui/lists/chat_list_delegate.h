#pragma once

#include <optional>

#include <QStyledItemDelegate>

#include "records/chat_model.h"

class RowEffects;
class RowPictureCache;

// Paints one row of the chat list straight from ChatListModel's roles: the
// avatar (the chat's picture, else a coloured circle with the initials), the
// title with the time at its right, and under it the last message with the
// unread badge. Every row has the same height, so the view can lay out
// thousands of rows at once. With the view's RowEffects, the hovered look
// fades in and out and a press ripples; without them the hovered look is the
// style's mouse-over state.
class ChatListDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  // The row's sizes: fixed in a wide window (at least 600 wide), otherwise
  // base sizes × `scale` (the window width / 375 × the font scale). Texts
  // follow the font scale in a wide window too, where their base size is fixed.
  struct Look {
    bool wide = true;
    double scale = 1;
    double fontScale = 1;
  };

  using QStyledItemDelegate::QStyledItemDelegate;

  void setLook(Look look) { m_look = look; }
  Look look() const { return m_look; }
  void setPictures(RowPictureCache* pictures) { m_pictures = pictures; }
  void setEffects(const RowEffects* effects) { m_effects = effects; }
  // The chat drawn as selected (open beside the list); none for none.
  void setSelectedChat(const std::optional<ChatKey>& chat) { m_selectedChat = chat; }
  const std::optional<ChatKey>& selectedChat() const { return m_selectedChat; }

  // The avatar's circle within a row drawn in `row`.
  QRect avatarRect(const QRect& row) const;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  double size(double wide, double narrow) const { return m_look.wide ? wide : narrow * m_look.scale; }
  // A text's size: the font scale is part of `scale` in a narrow window.
  double textSize(double wide, double narrow) const {
    return m_look.wide ? wide * m_look.fontScale : narrow * m_look.scale;
  }

  Look m_look;
  RowPictureCache* m_pictures = nullptr;
  const RowEffects* m_effects = nullptr;
  std::optional<ChatKey> m_selectedChat;
};
