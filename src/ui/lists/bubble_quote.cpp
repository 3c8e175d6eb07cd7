#include "lists/bubble_quote.h"

#include <algorithm>

#include <QFontMetrics>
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

}  // namespace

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
  const auto advance = [estimate](const QFontMetrics& metrics, const QString& text) {
    return estimate ? 0 : metrics.horizontalAdvance(text);
  };
  const QFontMetrics sender(fontOf(12 * s, QFont::Bold));
  const QFontMetrics line(fontOf(12 * s));
  const int iconWidth = bubble_rules::quoteIcon(m).isEmpty() ? 0 : 14 + 4;
  const int natural =
      kQuoteBar + 8 +
      std::max(advance(sender, bubble_rules::quoteSender(m)), iconWidth + advance(line, bubble_rules::quoteLine(m))) +
      8;
  return {std::max(natural, int(120 * s)), sender.height() + line.height() + 12};
}

void paint(QPainter* painter, const bubble_layout::Layout& l) {
  const bubble_layout::RowInputs& in = l.in;
  const messageModel& m = *in.message;
  const double s = in.scale;
  const QRect quote = l.quote;
  QPainterPath box;
  box.addRoundedRect(quote, 6, 6);
  painter->save();
  painter->setClipPath(box, Qt::IntersectClip);
  painter->fillRect(quote, AppTheme::withOpacity(Qt::black, in.dark ? 0.2 : 0.05));
  painter->fillRect(QRect(quote.left(), quote.top(), kQuoteBar, quote.height()),
                    in.mine ? AppTheme::withOpacity(Qt::white, 0.8) : AppTheme::blue());
  painter->restore();
  const QFont senderFont = fontOf(12 * s, QFont::Bold);
  const QFont lineFont = fontOf(12 * s);
  const QRect lines = quote.adjusted(kQuoteBar + 8, 6, -8, -6);
  const int senderHeight = QFontMetrics(senderFont).height();
  painter->setFont(senderFont);
  painter->setPen(in.mine ? (in.dark ? AppTheme::withOpacity(Qt::white, 0.9) : AppTheme::withOpacity(Qt::black, 0.87))
                          : AppTheme::blue());
  painter->drawText(QRect(lines.left(), lines.top(), lines.width(), senderHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(senderFont).elidedText(bubble_rules::quoteSender(m), Qt::ElideRight, lines.width()));
  const QColor lineColour =
      in.mine ? (in.dark ? AppTheme::withOpacity(Qt::white, 0.7) : AppTheme::withOpacity(Qt::black, 0.87))
              : bubble_layout::fromArgb(0xFF757575);
  QRect line(lines.left(), lines.top() + senderHeight, lines.width(), lines.height() - senderHeight);
  const QString icon = bubble_rules::quoteIcon(m);
  if (!icon.isEmpty()) {
    AppIcon::paint(*painter, QRectF(line.left(), line.center().y() - 7, 14, 14), icon, lineColour, 14);
    line.setLeft(line.left() + 18);
  }
  painter->setFont(lineFont);
  painter->setPen(lineColour);
  painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(lineFont).elidedText(bubble_rules::quoteLine(m), Qt::ElideRight, line.width()));
}

}  // namespace bubble_quote
