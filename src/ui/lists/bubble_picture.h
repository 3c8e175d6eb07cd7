#pragma once

#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include "lists/bubble_layout.h"

class QListView;
class QPainter;
class QVariantAnimation;

// The picture of an image message: cropped to fill its box with rounded
// corners, a turning ring in its place while it comes, a stand-in when it
// cannot be had. Pictures come from the picture cache, scaled to the box.
class BubblePicture : public QObject {
  Q_OBJECT

 public:
  static constexpr int kWidth = 220;
  static constexpr int kLoadingHeight = 150;

  explicit BubblePicture(QListView* view);

  // Whether the row shows a picture: an image message not deleted.
  static bool shows(const bubble_layout::RowInputs& in);

  // Where a picture stands: still coming, shown, or missing (the stand-in).
  enum class State { Loading, Shown, Missing };
  State state(const QString& address) const;

  // The picture in `box`; a null picture draws the stand-in.
  static void paintPicture(QPainter* painter, const QRect& box, const QPixmap& picture, bool dark);
  // The picture at `address` in `box` of a row drawn at `rowTopLeft` of the viewport.
  void paint(QPainter* painter, const QRect& box, const QPoint& rowTopLeft, const QString& address, bool dark) const;
  // Whether the rings of pictures still coming turn; only while one is in sight.
  bool ringsTurning() const;

 private:
  QSize pixelBox() const;  // in device pixels, the size pictures are scaled to
  QPixmap picture(const QString& address, State* state) const;
  void turnRings();

  QListView* m_view;
  QVariantAnimation* m_ringTurn;
  mutable QRegion m_rings;  // where rings were painted since the last turn, in the viewport
};
