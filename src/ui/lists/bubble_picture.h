#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include "lists/bubble_layout.h"

class QAbstractItemView;
class QPainter;
class QVariantAnimation;

// The picture of an image message: 220 wide and as high as its shape gives,
// within bounds, with rounded corners; while it comes a 150-high box with a
// turning ring stands in its place, and a stand-in when it cannot be had.
// Pictures come from the picture cache, decoded off the UI thread once at
// the bubble's width. The height of each picture seen is kept for the
// view's life, so that its row keeps its height should the decoded picture
// leave memory.
class BubblePicture : public QObject {
  Q_OBJECT

 public:
  static constexpr int kWidth = 220;
  static constexpr int kLoadingHeight = 150;
  // A tall picture is cut to this height, so that one picture cannot fill
  // several screens (a 2:3 portrait shows whole); a very wide one is filled
  // out to the lowest height and cut at its sides.
  static constexpr int kMaxHeight = 330;
  static constexpr int kMinHeight = 60;

  explicit BubblePicture(QAbstractItemView* view);

  // Whether the row shows a picture: an image message not deleted.
  static bool shows(const bubble_layout::RowInputs& in);

  // Where a picture stands: still coming, shown, or missing (the stand-in).
  enum class State { Loading, Shown, Missing };
  State state(const QString& address) const;
  // The height of the picture's box: its own once it was seen, else the stand-in's.
  int heightFor(const QString& address) const;

  // The picture in `box`; a null picture draws the stand-in.
  static void paintPicture(QPainter* painter, const QRect& box, const QPixmap& picture, bool dark);
  // The picture at `address` in `box` of a row drawn at `rowTopLeft` of the viewport.
  void paint(QPainter* painter, const QRect& box, const QPoint& rowTopLeft, const QString& address, bool dark) const;
  // Whether the rings of pictures still coming turn; only while one is in sight.
  bool ringsTurning() const;

 signals:
  // A picture came whose box is not as high as its row was laid out for.
  void heightsChanged();

 private:
  QSize pixelBox() const;  // in device pixels, the size pictures are scaled to
  QPixmap picture(const QString& address, State* state) const;
  void noteHeight(const QString& address, const QPixmap& picture) const;
  void turnRings();

  QAbstractItemView* m_view;
  QVariantAnimation* m_ringTurn;
  mutable QRegion m_rings;                // where rings were painted since the last turn, in the viewport
  mutable QHash<QString, int> m_heights;  // by address, in logical pixels
};
