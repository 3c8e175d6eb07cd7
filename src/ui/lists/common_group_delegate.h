#pragma once

#include <QStyledItemDelegate>

class RowPictureCache;

// Paints one shared group of CommonGroupsListModel: a round avatar (the
// group's picture, else its colour with the initial), the name above the
// last message, and a chevron at the right end.
class CommonGroupDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  struct Look {
    double sizeFactor = 1;       // the texts' and the initial's factor
    double avatarDiameter = 45;  // in device-independent pixels
    // The diameter the picture is cut at (the size an avatar is growing or
    // shrinking to); 0: the avatar's own.
    double pictureDiameter = 0;
  };

  CommonGroupDelegate(RowPictureCache* pictures, QObject* parent = nullptr);

  void setLook(Look look) { m_look = look; }
  Look look() const { return m_look; }
  QRect avatarRect(const QRect& row) const;

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  RowPictureCache* m_pictures;
  Look m_look;
};
