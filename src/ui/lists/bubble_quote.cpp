/*
 * Measures and draws the reply quote of a bubble. size() gives the width and height the quote asks
 * for, quoteRectsOf() divides the box it was given into two lines, and quoteTextsIn() elides the
 * texts to them. paint() and shownTexts() share the last two steps, so the texts reported are the
 * texts drawn. Measuring and dividing must use the same fonts and gaps, or a text that was given
 * its full width could still be cut.
 */
#include "lists/bubble_quote.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "lists/bubble_rules.h"
#include "look/app_icon.h"
#include "look/app_theme.h"
#include "records/message_model.h"
#include "support/log.h"

namespace bubble_quote {

using bubble_layout::fontOf;

namespace {

constexpr int kQuoteBar = 4;
constexpr int kQuoteLeftGap = 8;        // between the bar and the texts
constexpr int kQuoteRightGap = 8;       // after the texts
// Added to the line's width in size() and taken off its left edge in quoteRectsOf(); the 14 is
// also the icon's size in paint().
constexpr int kQuoteIconRoom = 14 + 4;  // the type's icon and its gap

}  // namespace

// An empty sender name counts as none, while a replyToMessageId of any value is enough, zero
// included.
bool isReply(const messageModel& m) {
  return m.replyToMessageId.has_value() || !m.replyToSenderName.value_or(QString()).isEmpty();
}

void logReplyBubble(const messageModel& m) {
  logLine(QStringLiteral("🔍 DEBUG BUBBLE [") + m.messageText().value_or(QString()) + QStringLiteral("]: ID=") +
          (m.messageId ? QString::number(*m.messageId) : QStringLiteral("null")) + QStringLiteral(", replyToId=") +
          (m.replyToMessageId ? QString::number(*m.replyToMessageId) : QStringLiteral("null")) +
          QStringLiteral(", replySender=") + m.replyToSenderName.value_or(QStringLiteral("null")));
}

QSize size(const messageModel& m, double s, bool estimate) {
  // Measured to the fraction and rounded up: a width rounded down to whole
  // pixels would leave the text a fraction too wide for its own box.
  const auto advance = [estimate](const QFont& font, const QString& text) {
    return estimate ? 0 : int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
  };
  const QFont sender = fontOf(12 * s, QFont::Bold);
  const QFont line = fontOf(12 * s);
  const int iconWidth = bubble_rules::quoteIcon(m).isEmpty() ? 0 : kQuoteIconRoom;
  // The wider of the two lines decides. With a sender of 50 and an iconed line of 100, this is 4 +
  // 8 + max(50, 18 + 100) + 8 = 138.
  const int natural =
      kQuoteBar + kQuoteLeftGap +
      std::max(advance(sender, bubble_rules::quoteSender(m)), iconWidth + advance(line, bubble_rules::quoteLine(m))) +
      kQuoteRightGap;
  // The width is at least 120 times the scale; an estimate at scale 1 has a natural width of 38 at
  // most and so gives 120. The height is the same for both kinds, its 12 being the 6 above and 6
  // below that quoteRectsOf() takes off.
  return {std::max(natural, int(120 * s)), QFontMetrics(sender).height() + QFontMetrics(line).height() + 12};
}

namespace {

// Where the sender's name and the quoted line stand in a quote box.
struct QuoteRects {
  QRect sender;
  QRect line;  // right of the type's icon when there is one
};

QuoteRects quoteRectsOf(const messageModel& m, double s, const QRect& box) {
  const QRect lines = box.adjusted(kQuoteBar + kQuoteLeftGap, 6, -kQuoteRightGap, -6);
  const int senderHeight = QFontMetrics(fontOf(12 * s, QFont::Bold)).height();
  QuoteRects rects;
  rects.sender = QRect(lines.left(), lines.top(), lines.width(), senderHeight);
  // Takes all the height the sender leaves, which is one line's height when the box is as high as
  // size() asked.
  rects.line = QRect(lines.left(), lines.top() + senderHeight, lines.width(), lines.height() - senderHeight);
  // Moves only the left edge, so the line becomes 18 narrower and is elided sooner.
  if (!bubble_rules::quoteIcon(m).isEmpty()) rects.line.setLeft(rects.line.left() + kQuoteIconRoom);
  return rects;
}

// Painting works the rects out once and elides the texts to them here.
ShownTexts quoteTextsIn(const messageModel& m, double s, const QuoteRects& rects) {
  return {QFontMetrics(fontOf(12 * s, QFont::Bold))
              .elidedText(bubble_rules::quoteSender(m), Qt::ElideRight, rects.sender.width()),
          QFontMetrics(fontOf(12 * s)).elidedText(bubble_rules::quoteLine(m), Qt::ElideRight, rects.line.width())};
}

}  // namespace

// Only the width of the box matters to the result, not where it stands.
ShownTexts shownTexts(const messageModel& m, double s, const QRect& box) {
  return quoteTextsIn(m, s, quoteRectsOf(m, s, box));
}

// Needs a layout with a message, which is dereferenced unchecked, and with its quote box already
// placed.
void paint(QPainter* painter, const bubble_layout::Layout& l) {
  const bubble_layout::RowInputs& in = l.in;
  const messageModel& m = *in.message;
  const double s = in.scale;
  const QRect quote = l.quote;
  QPainterPath box;
  box.addRoundedRect(quote, 6, 6);
  painter->save();
  // Rounds the bar's outer corners along with the box; the clip is undone before the texts are
  // drawn.
  painter->setClipPath(box, Qt::IntersectClip);
  painter->fillRect(quote, AppTheme::withOpacity(Qt::black, in.dark ? 0.2 : 0.05));
  painter->fillRect(QRect(quote.left(), quote.top(), kQuoteBar, quote.height()),
                    in.mine ? AppTheme::withOpacity(Qt::white, 0.8) : AppTheme::blue());
  painter->restore();
  const QuoteRects rects = quoteRectsOf(m, s, quote);
  const ShownTexts texts = quoteTextsIn(m, s, rects);
  painter->setFont(fontOf(12 * s, QFont::Bold));
  painter->setPen(in.mine ? (in.dark ? AppTheme::withOpacity(Qt::white, 0.9) : AppTheme::withOpacity(Qt::black, 0.87))
                          : AppTheme::blue());
  painter->drawText(rects.sender, Qt::AlignLeft | Qt::AlignVCenter, texts.sender);
  const QColor lineColour =
      in.mine ? (in.dark ? AppTheme::withOpacity(Qt::white, 0.7) : AppTheme::withOpacity(Qt::black, 0.87))
              : bubble_layout::fromArgb(0xFF757575);
  const QString icon = bubble_rules::quoteIcon(m);
  if (!icon.isEmpty())
    AppIcon::paint(*painter, QRectF(rects.line.left() - kQuoteIconRoom, rects.line.center().y() - 7, 14, 14), icon,
                   lineColour, 14);
  painter->setFont(fontOf(12 * s));
  painter->setPen(lineColour);
  painter->drawText(rects.line, Qt::AlignLeft | Qt::AlignVCenter, texts.line);
}

}  // namespace bubble_quote
