#pragma once

#include <memory>

#include <QString>

#include "lists/bubble_layout.h"

class QPainter;
class QTextDocument;

// The bubble's text: its document of plain runs with links and emphasis, its
// height measured or guessed, and its painting.
namespace bubble_text {

// What a deleted message shows in place of its text.
const QString& deletedText();
bubble_layout::BubbleFont deletedBubbleFont(int windowWidth);

// A text that lays out as one line of one face, whose height is then that of
// any line of its font: no line break, emphasis, link, emoji or other script.
bool isPlainLine(const QString& text);
// A text's height in `width` guessed without shaping it: each paragraph
// takes the lines its characters fill at the font's average advance.
int estimatedTextHeight(const QString& text, const bubble_layout::BubbleFont& font, int width, bool collapsed);

// The text as one document of plain runs (never markup), under the bubble's base style.
std::shared_ptr<QTextDocument> buildDocument(const bubble_layout::RowInputs& in, const QString& text);
bool hasRightToLeftBlock(const QTextDocument& document);
// The height of the first `lines` lines of `document` as laid out.
qreal heightOfLines(const QTextDocument& document, int lines);

// The shown part of the text where the layout puts it.
void paint(QPainter* painter, const bubble_layout::Layout& layout);

}  // namespace bubble_text
