#pragma once

#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "lists/bubble_layout.h"

class QAbstractItemView;
class QPainter;
struct messageModel;

// The file card of a file message: the kind icon on its tile (fetched from
// the icon set once per icon file, the fallback symbol until then), the
// name in at most two lines, the size and extension, and the download mark.
class BubbleFileCard : public QObject {
  Q_OBJECT

 public:
  explicit BubbleFileCard(QAbstractItemView* view);

  // The card's natural width and its height; an estimate measures no text.
  static QSize size(const messageModel& m, double windowFactor, bool estimate);
  void paint(QPainter* painter, const bubble_layout::Layout& layout) const;

 private:
  QPixmap iconPicture(const QString& file) const;

  QAbstractItemView* m_view;
  mutable QHash<QString, QPixmap> m_icons;  // by icon file; a null one is being fetched or failed
};
