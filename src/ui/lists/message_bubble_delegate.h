#pragma once

#include <memory>

#include <QCache>
#include <QDate>
#include <QHash>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>
#include <QUrl>

#include "lists/bubble_layout.h"
#include "lists/bubble_picture.h"
#include "lists/row_heights.h"

class BubbleFileCard;
class MessageListView;
class QAbstractItemView;
class QTextDocument;

// Paints one message of the conversation straight from MessageListModel and
// the view's MessageRowState, with no widget of its own: the date chip above
// the first message of a day, then the bubble (own messages on the right)
// with the sender's name in a group, the reply quote, the file card, the
// picture, the text with its links and emphasis cut behind "Read more", and a
// footer of "Edited", the time and the delivery mark; the menu button stands
// beside a selected bubble. The view asks it what lies under the pointer.
//
// Laying a row out means shaping its text, so each row's height is kept by
// what it depends on, and the full layout of the rows last painted. A row not
// measured yet gets an estimate from its parts and the length of its text,
// with nothing shaped: MessageListView measures the rows in sight before it
// paints them and the others while it is idle. The heights are also kept by
// row (RowHeights), so that a layout of a long list costs a look-up per row
// and only rows new or changed since the last one are looked at again.
class MessageBubbleDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit MessageBubbleDelegate(QAbstractItemView* view);
  ~MessageBubbleDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The measured height, else an estimate.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The same for the view's `row` in the layout begun last (beginLayout), a
  // look-up while its height is kept by row.
  int rowHeight(int row) const;

  // The row's height laid out in `width`, measuring it when it was not yet.
  // A row about to be painted keeps its whole layout (`keepLayout`), a row
  // measured ahead of time only its height.
  int measuredHeight(const QModelIndex& index, int width, bool keepLayout) const;
  bool isMeasured(const QModelIndex& index, int width) const;
  // Whether sizeHint has given an estimate since this was last asked.
  bool takeEstimateGiven() const;

  // The chip's label: "TODAY", "YESTERDAY", else like "5/Mar/2024".
  static QString formatDateForSeparator(const QDate& day, const QDate& today);
  // The label of the chip above a row: its day's, or for the oldest row whose
  // time is absent or does not read, "" or the time as it came.
  static QString chipLabelOf(const QModelIndex& index, const QDate& today);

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
  // Follows the rows of the view's model, by which heights are kept.
  void followRowsOf(const QAbstractItemModel* model);
  // The view lays its rows out: heights kept by row hold from now on while
  // the list keeps its width, window, text scale and theme.
  void beginLayout();
  // Something the rows show beyond the model changed (their state, the
  // chat's type): their heights are looked for by what they depend on again.
  void forgetRowHeights();

  // Where the picture of the image message at `index` stands: still coming
  // (a turning ring in its place), shown, or missing (the stand-in).
  using PictureState = BubblePicture::State;
  PictureState pictureState(const QModelIndex& index) const;
  // Whether the rings of pictures still coming turn; only while one is in sight.
  bool ringsTurning() const;

 signals:
  // A picture came in whose row is laid out for another height.
  void pictureHeightsChanged();

 private:
  using Layout = bubble_layout::Layout;
  std::shared_ptr<const Layout> layoutFor(const QModelIndex& index, int width) const;
  bubble_layout::RowInputs inputsOf(const QModelIndex& index) const;
  RowHeights::Context rowContext(int width) const;
  void keepHeight(quint64 key, int height) const;
  void paintChip(QPainter* painter, const Layout& layout, const QModelIndex& index) const;
  void paintBubble(QPainter* painter, const Layout& layout) const;
  void paintSender(QPainter* painter, const Layout& layout) const;
  void paintReadMore(QPainter* painter, const Layout& layout) const;
  void paintFooter(QPainter* painter, const Layout& layout) const;

  QAbstractItemView* m_view;
  MessageListView* m_messageView;
  BubbleFileCard* m_fileCard;
  BubblePicture* m_picture;
  static constexpr qsizetype kKeptHeights = 100000;
  mutable QHash<quint64, int> m_heights;
  mutable RowHeights m_rowHeights;
  RowHeights::Context m_layoutContext;  // the layout's, asked once rather than for each row
  static constexpr int kKeptLayoutsAtLeast = 48;
  mutable QCache<quint64, std::shared_ptr<const Layout>> m_layouts{kKeptLayoutsAtLeast};
  mutable bool m_estimateGiven = false;
};
