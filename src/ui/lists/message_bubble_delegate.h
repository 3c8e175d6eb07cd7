#pragma once

#include <QDate>
#include <QRect>
#include <QString>
#include <QStyledItemDelegate>

class QListView;

// Paints one message of the conversation straight from MessageListModel's
// roles: the date chip above the first message of a day, then a plain bubble
// (own messages on the right) with the reply quote, the wrapped text and a
// footer of "Edited" and the time. Heights follow the text, measured for the
// width of the view's viewport.
class MessageBubbleDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit MessageBubbleDelegate(QListView* view);

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  // The chip's label: "TODAY", "YESTERDAY", else like "5/Mar/2024".
  static QString formatDateForSeparator(const QDate& day, const QDate& today);

 private:
  struct Layout {
    int height = 0;
    QRect chip;    // empty when the message shows none
    QRect bubble;  // relative to the row's top left
    QRect quote;
    QRect text;
    QRect footer;
    QString shownText;
  };
  Layout layoutFor(const QModelIndex& index, int width) const;

  QListView* m_view;
};
