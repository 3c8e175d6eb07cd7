#pragma once

class QKeyEvent;
class QWidget;

// Lets `widget` take the focus from the keyboard (Tab, Shift+Tab) only: a
// click, a page change or a window's activation leave it without focus, so an
// arrow or icon button wears no focus mark on a page met by the pointer and
// still lies on the keyboard's path.
void focusFromKeyboardOnly(QWidget* widget);

// Where the keyboard goes when `area` (a page, a dialog's card, a pane) opens
// or comes back on top, so that typing lands in what the user just opened:
// the widget it last had the focus in, else its focus proxy, its first field that takes typing, its
// default button, its first control that a click would focus. None when it
// has none of these; a control that takes the focus from the keyboard only is
// never chosen, so a page's Back never holds the focus a typed space would
// press.
QWidget* openingFocusOf(QWidget* area);

// Gives the keyboard to openingFocusOf(area); returns whether there was such a widget.
bool focusOpened(QWidget* area);

// The keys that act on the row or control that has the keyboard. Each takes
// no modifier but the keypad's, so a shortcut held with Ctrl, Alt or Shift is
// never read as one of them.

// Whether `key` presses the row or control that has the keyboard as a click
// would: Return, Enter, Space or Select.
bool pressesFocused(const QKeyEvent* key);

// Whether `key` is Enter, the main one or the keypad's: it answers a dialog's
// default button and opens a list's current row where Space is typed text.
bool entersFocused(const QKeyEvent* key);

// Whether `key` edits the row that has the keyboard, as its edit button does: F2.
bool editsFocused(const QKeyEvent* key);

// Whether `key` removes the row that has the keyboard, or logs it out, as its
// red button does: Delete.
bool deletesFocused(const QKeyEvent* key);
