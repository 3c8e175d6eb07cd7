#include "widgets/shown_text.h"

#include <QTextBoundaryFinder>

namespace shown_text {

QString bounded(const QString& text) {
  if (text.size() <= kMaximumLength) return text;
  // A boundary depends on the characters before it and the one after it, so a
  // window a little past the cut gives the boundaries of the whole text there,
  // at a cost that does not grow with the text.
  const QString window = text.left(kMaximumLength + 8);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, window);
  finder.setPosition(kMaximumLength);
  qsizetype cut = finder.isAtBoundary() ? kMaximumLength : finder.toPreviousBoundary();
  if (cut <= 0) {
    // One character longer than the limit (a letter under a pile of marks):
    // cut inside it, though never between the halves of a surrogate pair.
    cut = kMaximumLength;
    if (window.at(cut - 1).isHighSurrogate()) --cut;
  }
  return window.left(cut) + QStringLiteral("…");
}

}  // namespace shown_text
