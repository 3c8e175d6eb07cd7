/*
 * Presents a WrappingText to assistive tools as static text with a text interface. Qt obtains the
 * object through create, and a tool reaches the reading and selecting methods through
 * interface_cast. No state is kept here: each answer is taken from the widget's current text and
 * cursor, so offsets count the UTF-16 units of its text.
 */
#include "widgets/wrapping_text_accessible.h"

#include <algorithm>

#include <QTextCursor>

#include "widgets/wrapping_text.h"

WrappingTextAccessible::WrappingTextAccessible(WrappingText* text) : QAccessibleWidget(text, QAccessible::StaticText) {}

QAccessibleInterface* WrappingTextAccessible::create(const QString& className, QObject* object) {
  // Qt asks with the object's own class name first and then with those of its bases, so an exact
  // match can still serve a class derived from WrappingText.
  if (className != QLatin1String(WrappingText::staticMetaObject.className())) return nullptr;
  auto* text = qobject_cast<WrappingText*>(object);
  return text ? new WrappingTextAccessible(text) : nullptr;
}

// The cast holds because the constructor accepts nothing but a WrappingText.
WrappingText* WrappingTextAccessible::edit() const { return static_cast<WrappingText*>(widget()); }

void* WrappingTextAccessible::interface_cast(QAccessible::InterfaceType type) {
  // The cast moves the pointer to the text-interface base; a plain this would give the caller the
  // wrong address.
  if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
  return QAccessibleWidget::interface_cast(type);
}

QAccessible::State WrappingTextAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.readOnly = true;
  state.selectableText = true;
  state.multiLine = true;
  return state;
}

QString WrappingTextAccessible::text(QAccessible::Text kind) const {
  // Read as a label is: the text names itself unless it was given a name.
  if (kind == QAccessible::Value) return edit()->text();
  if (kind == QAccessible::Name && edit()->accessibleName().isEmpty()) return edit()->text();
  return QAccessibleWidget::text(kind);
}

void WrappingTextAccessible::setText(QAccessible::Text, const QString&) {}

void WrappingTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
  const QTextCursor cursor = edit()->textCursor();
  // There is at most one selection, index 0; any other index gives the empty range 0 to 0.
  const bool selected = selectionIndex == 0 && cursor.hasSelection();
  *startOffset = selected ? cursor.selectionStart() : 0;
  *endOffset = selected ? cursor.selectionEnd() : 0;
}

int WrappingTextAccessible::selectionCount() const { return edit()->textCursor().hasSelection() ? 1 : 0; }

// A text edit holds a single selection, so adding one replaces the one before.
void WrappingTextAccessible::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void WrappingTextAccessible::removeSelection(int selectionIndex) {
  if (selectionIndex != 0) return;
  QTextCursor cursor = edit()->textCursor();
  cursor.clearSelection();
  // textCursor() returns a copy, so the change shows only once it is set back.
  edit()->setTextCursor(cursor);
}

void WrappingTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
  if (selectionIndex != 0) return;
  const int last = characterCount();
  QTextCursor cursor = edit()->textCursor();
  // Qt refuses a position outside the text, hence the clamping: in a text of 10, the range 4 to 99
  // selects 4 to 10. The start becomes the anchor and the end the cursor.
  cursor.setPosition(std::clamp(startOffset, 0, last));
  cursor.setPosition(std::clamp(endOffset, 0, last), QTextCursor::KeepAnchor);
  edit()->setTextCursor(cursor);
}

int WrappingTextAccessible::cursorPosition() const { return edit()->textCursor().position(); }

void WrappingTextAccessible::setCursorPosition(int position) {
  QTextCursor cursor = edit()->textCursor();
  cursor.setPosition(std::clamp(position, 0, characterCount()));
  edit()->setTextCursor(cursor);
}

QString WrappingTextAccessible::text(int startOffset, int endOffset) const {
  const QString all = edit()->text();
  const int start = std::clamp(startOffset, 0, int(all.size()));
  // For "hello", 2 to 99 gives 3 characters, "llo". A reversed 3 to 2 would give -1, which mid()
  // takes as the whole rest, so it is raised to 0.
  return all.mid(start, std::max(0, std::min(endOffset, int(all.size())) - start));
}

int WrappingTextAccessible::characterCount() const { return int(edit()->text().size()); }

QRect WrappingTextAccessible::characterRect(int offset) const {
  if (offset < 0 || offset >= characterCount()) return {};
  QTextCursor cursor(edit()->document());
  cursor.setPosition(offset);
  QRect shown = edit()->cursorRect(cursor);
  // cursorRect() gives the narrow caret before the character, so its width is replaced by the
  // character's advance.
  shown.setWidth(edit()->fontMetrics().horizontalAdvance(edit()->text().at(offset)));
  return QRect(edit()->viewport()->mapToGlobal(shown.topLeft()), shown.size());
}

int WrappingTextAccessible::offsetAtPoint(const QPoint& point) const {
  const QPoint inside = edit()->viewport()->mapFromGlobal(point);
  // Checked first because cursorForPosition() answers with a nearby position even for a point
  // outside.
  if (!edit()->viewport()->rect().contains(inside)) return -1;
  return edit()->cursorForPosition(inside).position();
}

// The text never scrolls inside itself: it is as tall as its lines.
void WrappingTextAccessible::scrollToSubstring(int, int) {}

QString WrappingTextAccessible::attributes(int, int* startOffset, int* endOffset) const {
  *startOffset = 0;
  *endOffset = characterCount();
  return {};
}
