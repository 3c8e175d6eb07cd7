#pragma once

#include <memory>

#include <QCache>
#include <QDate>
#include <QPixmap>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QStyledItemDelegate>
#include <QUrl>

class MessageListView;
class QListView;
class QTextDocument;
class QVariantAnimation;

// Paints one message of the conversation straight from MessageListModel and
// the view's MessageRowState, with no widget of its own: the date chip above
// the first message of a day, then the bubble (own messages on the right)
// with the sender's name in a group, the reply quote, the file card, the
// picture, the text with its links and emphasis cut behind "Read more", and a
// footer of "Edited", the time and the delivery mark; the menu button stands
// beside a selected bubble. The view asks it what lies under the pointer.
//
// Laying a row out means setting its text, so each row's height is kept by
// what it depends on, and the full layout of the rows last painted.
class MessageBubbleDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit MessageBubbleDelegate(QListView* view);
  ~MessageBubbleDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The chip's label: "TODAY", "YESTERDAY", else like "5/Mar/2024".
  static QString formatDateForSeparator(const QDate& day, const QDate& today);

  // What lies at a point of a row.
  enum class Part { None, Bubble, MenuButton, Sender, Quote, File, Text, Link, ReadMore };
  struct Hit {
    Part part = Part::None;
    QUrl link;  // for Part::Link
  };
  // `rowRect` is where the view shows the row, `position` in the same coordinates.
  Hit hitAt(const QModelIndex& index, const QRect& rowRect, const QPoint& position) const;
  // Where the row's text is drawn (none without text), and the text as laid
  // out there, for an editor that lets the pointer select it.
  QRect textRect(const QModelIndex& index, const QRect& rowRect) const;
  std::shared_ptr<const QTextDocument> textDocument(const QModelIndex& index, int width) const;
  // Whether a tap on the row's text opens or closes it rather than tapping the message.
  bool textToggles(const QModelIndex& index, int width) const;
  // Forgets every layout, as after a change of theme or font scale.
  void forgetLayouts();

  // The picture of an image message in `box`; a null picture draws the stand-in.
  static void paintPicture(QPainter* painter, const QRect& box, const QPixmap& picture, bool dark);

  // Where the picture of the image message at `index` stands: still coming
  // (a turning ring in its place), shown, or missing (the stand-in).
  enum class PictureState { Loading, Shown, Missing };
  PictureState pictureState(const QModelIndex& index) const;
  // Whether the rings of pictures still coming turn; only while one is in sight.
  bool ringsTurning() const;

 private:
  struct Layout;
  std::shared_ptr<const Layout> layoutFor(const QModelIndex& index, int width) const;
  std::shared_ptr<const Layout> buildLayout(const QModelIndex& index, int width) const;
  QTextDocument* documentOf(const Layout& layout) const;
  quint64 keyOf(const QModelIndex& index, int width) const;
  void paintFileCard(QPainter* painter, const Layout& layout, const QModelIndex& index) const;
  QPixmap fileIconPicture(const QString& file) const;
  QPixmap messagePicture(const QString& address, PictureState* state) const;
  // The picture in `box` of a row drawn at `rowTopLeft` of the viewport.
  void paintMessagePicture(QPainter* painter, const QRect& box, const QPoint& rowTopLeft, const QString& address,
                           bool dark) const;
  void turnRings();

  QListView* m_view;
  MessageListView* m_messageView;
  mutable QCache<quint64, int> m_heights{100000};
  mutable QCache<quint64, std::shared_ptr<const Layout>> m_layouts{300};
  QVariantAnimation* m_ringTurn;
  mutable QRegion m_rings;                      // where rings were painted since the last turn, in the viewport
  mutable QHash<QString, QPixmap> m_fileIcons;  // by icon file; a null one is being fetched or failed
};
