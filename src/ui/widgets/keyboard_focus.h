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

// Whether `key` presses the row or control that has the keyboard as a click
// would: Return, Enter, Space or Select, with no modifier but the keypad's.
bool pressesFocused(const QKeyEvent* key);
