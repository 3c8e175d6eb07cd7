/*
 * Builds, estimates, measures and draws the text of a bubble. buildDocument() makes a document
 * from the message's formatted spans and leaves its width to the caller, while
 * estimatedTextHeight() works from average measures with no document at all. heightOfLines() reads
 * the lines of a built document, so the document must have its final width by then. paint() has
 * bubble_layout::documentOf() supply the document and draws it clipped to the layout's text box.
 */
#include "lists/bubble_text.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "lists/bubble_rules.h"
#include "lists/message_text.h"
#include "look/app_theme.h"

namespace bubble_text {

using bubble_layout::BubbleFont;
using bubble_layout::RowInputs;

namespace {

const QString kEmojiFamily = QStringLiteral("Noto Color Emoji");

QFont deletedFont(int windowWidth) { return deletedBubbleFont(windowWidth).font; }

// A row's document is painted again at every paint of the list: its lines
// keep their shaped glyphs instead of shaping them anew each time (shaping a
// colour emoji has the font decode its picture).
std::shared_ptr<QTextDocument> keepingGlyphs(std::shared_ptr<QTextDocument> document) {
  // The cache is set block by block, so this must come after the last insertion; a block added
  // later would go without.
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
    block.layout()->setCacheEnabled(true);
  return document;
}

}  // namespace

const QString& deletedText() { return message_text::deletedText(); }

// Accepts code units from 0x20 to 0x24F without star, underscore or "http". Line breaks and tabs
// fall below that range and the surrogate halves of emoji above it, so they fail; empty text
// passes.
bool isPlainLine(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() >= 0x250 || c == QLatin1Char('*') || c == QLatin1Char('_')) return false;
  return !text.contains(QLatin1String("http"));
}

// A window 1100 wide gives 13 × 1.2 = 15.6. The document of a deleted message takes its font from
// here too, so measures taken from this font fit it.
BubbleFont deletedBubbleFont(int windowWidth) {
  return bubble_layout::bubbleFontOf(13 * bubble_rules::windowTextFactor(windowWidth), QFont::Normal, true);
}

int estimatedTextHeight(const QString& text, const BubbleFont& font, int width, bool collapsed) {
  const qreal average = font.averageAdvance;
  int lines = 0;
  int run = 0;
  const auto endParagraph = [&] {
    // 50 characters averaging 7 in a width of 200 give 350 / 200, rounded up to 2 lines. An empty
    // paragraph still counts as one, and a width of zero or less is taken as 1 to keep the
    // division valid.
    lines += std::max(1, int(std::ceil(run * average / std::max(1, width))));
    run = 0;
  };
  for (const QChar c : text) {
    if (c == QLatin1Char('\n'))
      endParagraph();
    else
      ++run;
  }
  // The last paragraph has no line break to end it; this also gives empty text its one line.
  endParagraph();
  if (collapsed) lines = std::min(lines, message_text::kCollapsedLines);
  return int(std::ceil(lines * font.lineHeight));
}

std::shared_ptr<QTextDocument> buildDocument(const RowInputs& in, const QString& text) {
  auto document = std::make_shared<QTextDocument>();
  document->setUndoRedoEnabled(false);
  // Without a margin the text starts right at the corner paint() moves to.
  document->setDocumentMargin(0);
  const QFont base = bubble_layout::fontOf(15 * in.scale);
  document->setDefaultFont(base);
  QTextCursor cursor(document.get());
  QTextBlockFormat block;
  block.setLineHeight(130, QTextBlockFormat::ProportionalHeight);
  // Set before any text goes in, since blocks started by line breaks in the inserted text take
  // over this format.
  cursor.setBlockFormat(block);

  // A deleted message shows the fixed text; `text` is neither parsed nor shown.
  if (in.deleted) {
    QTextCharFormat format;
    format.setFont(deletedFont(in.windowWidth));
    format.setForeground(QColor(Qt::white));
    cursor.insertText(deletedText(), format);
    return keepingGlyphs(std::move(document));
  }

  const ThemeData theme = AppTheme::current();
  const message_text::Formatted formatted = message_text::parseMessage(text, in.expanded);
  const QColor plain =
      in.dark ? QColor(Qt::white) : (in.selected ? QColor(Qt::black) : AppTheme::withOpacity(Qt::black, 0.87));
  const QColor link = in.dark ? theme.primary : bubble_layout::fromArgb(0xFF1C6BB3);
  for (const message_text::Span& span : formatted.spans) {
    QTextCharFormat format;
    QFont font = base;
    font.setWeight(span.bold ? QFont::Bold : QFont::Normal);
    font.setItalic(span.italic);
    format.setFont(font);
    // Ranges count in formatted.text, not in `text`. The pieces must follow one another without
    // gaps, because the emoji ranges below are used as positions in the document.
    const QString piece = formatted.text.mid(span.range.start, span.range.length);
    if (span.link) {
      format.setForeground(link);
      format.setFontUnderline(true);
      format.setAnchor(true);
      format.setAnchorHref(piece);
    } else {
      format.setForeground(plain);
    }
    cursor.insertText(piece, format);
  }
  // Done after the spans, as an emoji may stand inside one. Merging changes the font family alone
  // and keeps weight, colour and link. A start of 3 and a length of 2 select positions 3 to 5.
  for (const message_text::Range& emoji : message_text::emojiRanges(formatted.text)) {
    QTextCursor stretch(document.get());
    stretch.setPosition(emoji.start);
    stretch.setPosition(emoji.start + emoji.length, QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontFamilies(QStringList{kEmojiFamily});
    stretch.mergeCharFormat(format);
  }
  return keepingGlyphs(std::move(document));
}

bool hasRightToLeftBlock(const QTextDocument& document) {
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    if (block.textDirection() == Qt::RightToLeft) return true;
  return false;
}

// Lines are counted from 1 across blocks: with blocks of 3 and 4 lines, the fifth is the second
// line of the second block. A document with fewer lines gives its whole height.
qreal heightOfLines(const QTextDocument& document, int lines) {
  int seen = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextLayout* layout = block.layout();
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    // A line's rectangle is relative to its block, hence the block's top is added.
    for (int i = 0; i < layout->lineCount(); ++i)
      if (++seen == lines) return top + layout->lineAt(i).rect().bottom();
  }
  return document.size().height();
}

void paint(QPainter* painter, const bubble_layout::Layout& l) {
  const RowInputs& in = l.in;
  // Called for its effect: it fills l.document, which is dereferenced below.
  bubble_layout::documentOf(l);
  painter->save();
  painter->translate(l.text.topLeft());
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, in.deleted ? AppTheme::withOpacity(Qt::white, 0.7)
                                           : in.dark  ? QColor(Qt::white)
                                                      : QColor(Qt::black));
  // In the document's coordinates, hence after the translate. The context's clip tells the layout
  // what needs drawing; the painter's clip cuts off lines reaching past the box.
  context.clip = QRectF(0, 0, l.text.width(), l.text.height());
  painter->setClipRect(context.clip, Qt::IntersectClip);
  l.document->documentLayout()->draw(painter, context);
  painter->restore();
}

}  // namespace bubble_text
