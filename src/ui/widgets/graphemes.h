#pragma once

#include <QString>

class QLineEdit;
class QTextCursor;

// Deleting text one user-perceived character at a time: a family joined by
// zero-width joiners, a flag of two regional indicators, a keycap, an emoji in
// a skin tone or a letter with combining marks goes as one.
class Graphemes {
 public:
  Graphemes() = delete;

  // The start of the character that ends at `position` (0 when there is none).
  static int previousBoundary(const QString& text, int position);
  // `text` without the character before `position`; `position` moves to where it began.
  static QString removeBefore(const QString& text, int* position);
  // `text` without its last character.
  static QString removeLast(const QString& text);
  // Deletes the character before the cursor (or the selection, when there is one).
  static void deleteBefore(QTextCursor& cursor);
  static void deleteBefore(QLineEdit* field);
};
