/*
 * Finds where the grapheme before a position starts with Qt's boundary finder and cuts the text
 * there. The string functions and both editor overloads build on previousBoundary(); positions
 * count UTF-16 units, so one deletion can span several.
 */
#include "widgets/graphemes.h"

#include <QLineEdit>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>

int Graphemes::previousBoundary(const QString& text, int position) {
  position = qBound(0, position, int(text.size()));
  if (position == 0) return 0;
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  finder.setPosition(position);
  const qsizetype previous = finder.toPreviousBoundary();
  return previous < 0 ? 0 : int(previous);
}

// For "a", an emoji of two units and "b" with the position at 3, the start is 1, the result "ab"
// and the position becomes 1.
QString Graphemes::removeBefore(const QString& text, int* position) {
  const int end = qBound(0, *position, int(text.size()));
  const int start = previousBoundary(text, end);
  *position = start;
  return text.left(start) + text.mid(end);
}

QString Graphemes::removeLast(const QString& text) {
  int position = int(text.size());
  return removeBefore(text, &position);
}

void Graphemes::deleteBefore(QTextCursor& cursor) {
  if (cursor.hasSelection()) {
    cursor.removeSelectedText();
    return;
  }
  // Boundaries are found within the cursor's paragraph; at its start the line break goes.
  const QTextBlock block = cursor.block();
  const int inBlock = cursor.position() - block.position();
  if (inBlock == 0) {
    cursor.deletePreviousChar();
    return;
  }
  // The finder works on the block's text, so its result is shifted back: block at 10, cursor at 14
  // and boundary 2 give 12, and 12 to 14 goes.
  const int start = block.position() + previousBoundary(block.text(), inBlock);
  cursor.setPosition(start, QTextCursor::KeepAnchor);
  cursor.removeSelectedText();
}

void Graphemes::deleteBefore(QLineEdit* field) {
  if (!field) return;
  if (field->hasSelectedText()) {
    field->del();
    return;
  }
  int position = field->cursorPosition();
  const QString text = Graphemes::removeBefore(field->text(), &position);
  field->setText(text);
  // setText() leaves the cursor at the end of the field, so it is put back where the deletion
  // began.
  field->setCursorPosition(position);
}
