#pragma once

#include <QRect>
#include <QSize>
#include <QString>

#include "lists/bubble_layout.h"

class QPainter;
struct messageModel;

// The reply quote at the top of a bubble: a box with a bar on its left edge,
// the quoted sender and one line of what was quoted.
namespace bubble_quote {

// A message quotes another when it has a replyToMessageId or a replyToSenderName.
bool isReply(const messageModel& m);
// The line each laid-out bubble of a reply logs.
void logReplyBubble(const messageModel& m);

// The quote's natural width and its height; an estimate measures no text.
QSize size(const messageModel& m, double scale, bool estimate);
// The sender and the line as a quote box of `box` shows them, each cut with
// an ellipsis only where it is wider than the box allows.
struct ShownTexts {
  QString sender;
  QString line;
};
ShownTexts shownTexts(const messageModel& m, double scale, const QRect& box);
void paint(QPainter* painter, const bubble_layout::Layout& layout);

}  // namespace bubble_quote
