/*
 * Decides which of two ways a field shows its hint, as its own placeholder on one line or as a
 * wrapped child widget laid over it, and measures the one in use. Exactly one of the two may show
 * the text, so each branch also checks that the other is out of use.
 */
#include "support/whole_hint.h"

#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

#include "widgets/wrapping_hint.h"

::testing::AssertionResult showsWholeHint(const QLineEdit* field) {
  const auto* hint = field->findChild<const WrappingHint*>();
  if (!hint) return ::testing::AssertionFailure() << "the field has no hint of its own";
  if (!field->text().isEmpty()) return ::testing::AssertionFailure() << "the field is not empty";
  if (!hint->wraps()) {
    // The room for the placeholder: from where the cursor stands in the empty field to the end of its contents.
    QStyleOptionFrame frame;
    // The style needs the field's state and frame width to give the same contents rectangle it
    // would use when painting.
    frame.initFrom(field);
    frame.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field);
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &frame, field);
    // A placeholder needing 180 passes in a room of 180 and fails in one of 179.
    const int room = contents.right() - field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    const int needed = field->fontMetrics().horizontalAdvance(field->placeholderText());
    if (field->placeholderText() != hint->hint() || needed > room || hint->isVisible())
      return ::testing::AssertionFailure() << "the placeholder \"" << field->placeholderText().toStdString()
                                           << "\" needs " << needed << " in a room of " << room;
    return ::testing::AssertionSuccess() << "on one line";
  }
  const QRect lines = hint->geometry();
  // Visibility is asked relative to the field, so a field whose window is not shown can still
  // pass.
  if (!hint->isVisibleTo(field) || hint->text() != hint->hint() || !field->placeholderText().isEmpty())
    return ::testing::AssertionFailure() << "the wrapped hint does not stand for the placeholder";
  // Wrapping depends on width, so the height needed is worked out for the width the hint has now.
  if (hint->heightForWidth(lines.width()) > lines.height() || !field->rect().contains(lines))
    return ::testing::AssertionFailure() << "the wrapped hint needs " << hint->heightForWidth(lines.width())
                                         << " of a field " << field->height() << " high, and has " << lines.height();
  return ::testing::AssertionSuccess() << "wrapped";
}
