/*
 * Finds where the name's first grapheme cluster ends and upper-cases the part before it.
 */
#include "support/avatar_initials.h"

#include <QTextBoundaryFinder>

namespace avatar_initials {

QString firstLetter(const std::optional<QString>& name, const QString& fallback) {
  if (!name || name->isEmpty()) return fallback;
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, *name);
  const qsizetype end = graphemes.toNextBoundary();
  // Without a boundary the finder gives -1, so one code unit is taken.
  return name->left(end > 0 ? end : 1).toUpper();
}

}  // namespace avatar_initials
