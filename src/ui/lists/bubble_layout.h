#pragma once

#include <memory>

#include <QFont>
#include <QPainterPath>
#include <QRect>
#include <QRectF>
#include <QString>

#include "hub/chat_stream_service.h"

class BubblePicture;
class MessageListView;
class QAbstractItemView;
class QModelIndex;
class QTextDocument;

// Where each part of one message row stands, and what it was laid out from.
namespace bubble_layout {

// A font of the bubbles with the measures an estimate of a row asks of it.
struct BubbleFont {
  QFont font;
  qreal lineHeight = 0;  // of one line under the bubble's line height
  qreal averageAdvance = 0;
};

// Fonts are asked for many times per row; making one reads the whole theme.
// Kept per size, weight, slant and the root's scale and brightness.
BubbleFont bubbleFontOf(double size, int weight = QFont::Normal, bool italic = false);
QFont fontOf(double size, int weight = QFont::Normal, bool italic = false);
QColor fromArgb(quint32 value);

// Everything a row's look depends on besides the message: the window and the
// user's sizes, the theme, and the conversation's state of the row.
struct RowInputs {
  MessagePtr message;
  bool mine = false;
  bool deleted = false;
  bool selected = false;
  bool highlighted = false;
  bool expanded = false;
  bool downloaded = false;
  bool group = false;
  bool dark = false;
  bool chip = false;
  double scale = 1;        // the user's font scale
  double heightScale = 1;  // the window's height / 812
  int windowWidth = 0;
  bool wide = false;
  int pictureHeight = 0;  // of an image message's picture box
};

RowInputs inputsOf(const QAbstractItemView* view, const MessageListView* messages, const BubblePicture& pictures,
                   const QModelIndex& index);
// What a row's height and layout are kept by.
quint64 keyOf(const RowInputs& in, int width);
QString shownTextOf(const RowInputs& in);

struct Layout {
  RowInputs in;
  int height = 0;
  QRect chip;  // the band of the date chip, the row's width
  QRect bubble;
  QRect menuButton;
  QRect sender;
  QRect quote;
  QRect file;
  QRect picture;
  QRect text;  // the shown part of the text
  QRect readMore;
  QRect footer;
  QString timeText;  // the footer's time, such as "9:07 PM"; none in an estimate
  // The text's document, made when the row is first painted or pointed at;
  // `documentWidth` is the width it is laid out in.
  mutable std::shared_ptr<QTextDocument> document;
  bool hasText = false;
  int documentWidth = 0;
  bool collapsible = false;
  double radius = 10;
  double bottomRightRadius = 10;
};

enum class Precision { Measured, Estimated };
// Lays the row out in `width`: measured, or estimated from its parts and the
// length of its text with nothing shaped.
void layOut(Layout& layout, const QModelIndex& index, int width, Precision precision);
// The text's document, made on first use.
QTextDocument* documentOf(const Layout& layout);

// A rounded rectangle with one square bottom corner and its own bottom-right radius.
QPainterPath bubblePath(const QRectF& r, double radius, double bottomRight, bool squareLeft, bool squareRight);

}  // namespace bubble_layout
